#include "upload/LanguagePackUpgrade.h"

#include "platform/win32/kernel.h"
#include "upload/UploadRequestLines.h"

#include <cstdio>

PackUpgradeResult RunLanguagePackAttempts(const std::function<PackAttemptResult(int attempt)>& attempt,
                                          const std::function<void(int attempt, DWORD waitMs)>& beforeWait)
{
    for (int number = 0; number < kLanguagePackAttempts; ++number) {
        if (beforeWait)
            beforeWait(number, kBeforeAttemptMs);
        Sleep(kBeforeAttemptMs);
        switch (attempt(number)) {
        case PackAttemptResult::Accepted:
            return PackUpgradeResult::Accepted;
        case PackAttemptResult::StillRunning:
            return PackUpgradeResult::Stopped;
        case PackAttemptResult::Stopped:
            // A stop ends its own attempt; after the last one the upgrade has
            // failed all the same.
            if (number == 0)
                return PackUpgradeResult::Stopped;
            break;
        case PackAttemptResult::Failed:
            break;
        }
    }
    return PackUpgradeResult::Failed;
}

std::string LanguagePackUrl(const BYTE deviceAddress[4])
{
    char url[64];
    std::snprintf(url, sizeof url, kLanguagePackUrlFormat, deviceAddress[0], deviceAddress[1], deviceAddress[2],
                  deviceAddress[3]);
    return url;
}
