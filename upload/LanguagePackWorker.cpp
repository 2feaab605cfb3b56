#include "upload/LanguagePackWorker.h"

#include "res/resource.h"
#include "upload/CHttpUploader.h"
#include "upload/HttpStatus.h"
#include "upload/LanguagePackAttempt.h"
#include "upload/VerdictMarkers.h"

#include <climits>
#include <memory>

namespace {

void ShowVerdictWarning(HWND owner, LanguagePackVerdict verdict)
{
    char caption[64] = {};
    LoadStringA(AfxGetResourceHandle(), IDS_WARNING, caption, sizeof(caption));
    MessageBoxA(owner, VerdictWarningText(verdict), caption, MB_ICONWARNING | MB_OK);
}

// True when the router took the pack.
bool PostAndJudge(const LanguagePackAttempt& attempt)
{
    if (attempt.m_packSize > INT_MAX)
        return false;
    CString reply;
    DWORD status = 0;
    {
        // Released before the flags go up: once the popup has closed, no
        // connection of this attempt is left.
        CHttpUploader uploader;
        if (!uploader.Upload(reply, attempt.m_uploadUrl, attempt.m_packData.get(), static_cast<int>(attempt.m_packSize),
                             attempt.m_userName, attempt.m_password, attempt.m_packPath))
            return false;
        status = uploader.m_statusCode;
    }
    LanguagePackVerdict verdict = JudgeLanguagePackReply(reply.str());
    if (verdict != LanguagePackVerdict::Accepted) {
        ShowVerdictWarning(attempt.m_hVerdictOwner, verdict);
        return false;
    }
    // A page without a marker counts only when the router did not refuse.
    return IsSuccessStatus(status);
}

} // namespace

UINT LanguagePackWorker(LPVOID heldAttempt)
{
    using Hold = std::shared_ptr<LanguagePackAttempt>;
    std::unique_ptr<Hold> held(static_cast<Hold*>(heldAttempt));
    if (!held || !*held)
        return 0;
    LanguagePackAttempt& attempt = **held;
    bool accepted = PostAndJudge(attempt);
    attempt.Finish(accepted);
    return accepted ? 1 : 0;
}
