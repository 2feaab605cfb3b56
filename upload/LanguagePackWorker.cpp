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
bool PostAndJudge(const LanguagePackAttempt& upload)
{
    if (upload.m_packSize > INT_MAX)
        return false;
    CString reply;
    DWORD status = 0;
    {
        // Released before the flags go up: once the popup has closed, no
        // connection of this attempt is left.
        CHttpUploader uploader;
        if (!uploader.Upload(reply, upload.m_uploadUrl, upload.m_packData.get(), static_cast<int>(upload.m_packSize),
                             upload.m_userName, upload.m_password, upload.m_packPath))
            return false;
        status = uploader.m_statusCode;
    }
    LanguagePackVerdict verdict = JudgeLanguagePackReply(reply.str());
    if (verdict != LanguagePackVerdict::Accepted) {
        ShowVerdictWarning(upload.m_hVerdictOwner, verdict);
        return false;
    }
    // A page without a marker counts only when the router did not refuse.
    return IsSuccessStatus(status);
}

} // namespace

UINT LanguagePackWorker(LPVOID heldAttempt)
{
    std::unique_ptr<std::shared_ptr<LanguagePackAttempt>> held(static_cast<std::shared_ptr<LanguagePackAttempt>*>(heldAttempt));
    if (!held || !*held)
        return 0;
    LanguagePackAttempt& attempt = **held;
    bool accepted = PostAndJudge(attempt);
    attempt.Finish(accepted);
    return accepted ? 1 : 0;
}
