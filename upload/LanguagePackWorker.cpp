#include "upload/LanguagePackWorker.h"

#include "app/UpgradeContext.h"
#include "res/resource.h"
#include "upload/CHttpUploader.h"
#include "upload/HttpStatus.h"
#include "upload/VerdictMarkers.h"

#include <climits>

namespace {

void ShowVerdictWarning(HWND owner, LanguagePackVerdict verdict)
{
    char caption[64] = {};
    LoadStringA(AfxGetResourceHandle(), IDS_WARNING, caption, sizeof(caption));
    MessageBoxA(owner, VerdictWarningText(verdict), caption, MB_ICONWARNING | MB_OK);
}

// True when the router took the pack.
bool PostAndJudge(const LanguagePackUpload& upload)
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

UINT LanguagePackWorker(LPVOID param)
{
    auto* upload = static_cast<LanguagePackUpload*>(param);
    bool accepted = upload != nullptr && PostAndJudge(*upload);
    if (upload != nullptr) {
        upload->m_packData.reset();
        if (accepted)
            upload->m_bUploadOk = true;
    }
    // Failed before done: the popup reads done first and then failed, and
    // must never see a failure as a success it lingers on.
    if (!accepted)
        UpgradeContext.actionFailed = 1;
    UpgradeContext.actionDone = 1;
    return accepted ? 1 : 0;
}
