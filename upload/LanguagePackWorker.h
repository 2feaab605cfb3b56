// The language-pack upload thread: posts the pack with CHttpUploader, judges
// the router's reply and reports through the busy popup's flags.
#pragma once

#include "platform/afxwin.h"

#include <memory>

// The upload fields of the language-pack page. The page fills them before it
// starts the worker and reads m_bUploadOk after the popup has closed; the
// worker writes m_bUploadOk before it sets UpgradeContext.actionDone, the flag
// whose sight closes the popup, so the page always sees the worker's answer.
struct LanguagePackUpload {
    bool m_bUploadOk = false;
    CString m_packPath;
    CString m_uploadUrl;
    CString m_userName;
    CString m_password;
    // The pack file's contents; freed by the worker when it ends.
    std::unique_ptr<BYTE[]> m_packData;
    DWORD m_packSize = 0;
    // Owner of the worker's verdict boxes: the page's window.
    HWND m_hVerdictOwner = nullptr;
};

// Thread function (AfxBeginThread); the argument is the page's
// LanguagePackUpload. Ends with 1 when the router accepted the pack: the
// post went through, no verdict marker is in the reply and its status is a
// success. A marker shows its warning box first. Any other outcome is a
// failed attempt and shows nothing. Either way UpgradeContext.actionDone is
// set last, with UpgradeContext.actionFailed before it on a failure.
UINT LanguagePackWorker(LPVOID upload);
