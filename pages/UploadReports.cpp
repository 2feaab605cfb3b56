#include "pages/UploadReports.h"

#include "state/UpgradeContext.h"
#include "frame/WarningBox.h"
#include "upload/LanguagePackWorker.h"

#include <cstdio>

void WindowUploadObserver::OnBytesSent(std::uint64_t bytes)
{
    PostMessageA(m_window, WM_UPLOAD_STATUS, static_cast<WPARAM>(bytes), 0);
}

void WindowUploadObserver::OnHeaderRefused(DWORD errorNumber)
{
    char number[16];
    std::snprintf(number, sizeof(number), "%d", static_cast<int>(errorNumber));
    AfxMessageBox(number, MB_OK);
}

void WindowUploadObserver::OnFinished(int outcome) { PostMessageA(m_window, WM_UPLOAD_STATUS, 0, outcome); }

void PageLanguagePackObserver::OnVerdict(LanguagePackVerdict verdict)
{
    ShowWarningBox(m_owner, VerdictWarningText(verdict));
}

void PageLanguagePackObserver::OnAttemptFinished(bool accepted)
{
    // Failed before done, as the popup reads them.
    if (!accepted)
        UpgradeContext.actionFailed = 1;
    UpgradeContext.actionDone = 1;
}

bool StartLanguagePackWorker(const std::shared_ptr<LanguagePackAttempt>& attempt)
{
    // The worker's own hold on the attempt, released when it ends.
    auto* held = new std::shared_ptr<LanguagePackAttempt>(attempt);
    if (AfxBeginThread(LanguagePackWorker, held) != nullptr)
        return true;
    delete held;
    attempt->Finish(false);
    return false;
}
