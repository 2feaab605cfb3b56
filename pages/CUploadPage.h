// The wizard step that sends the firmware image to the router. It has no
// buttons: when first shown it reads the image's name from MSG.ini, starts
// UploadWorker and moves its progress bar by the worker's notifications; on
// success it asks the main window for the next page, on failure it shows a
// message-file text and asks the main window to close the wizard.
#pragma once

#include "frame/CWizardPage.h"
#include "skin/CPictureStatic.h"
#include "skin/CSkinLabel.h"

#include <cstdint>

class CUpgradeApp;

#define IDT_UPLOAD_START 1

class CUploadPage : public CWizardPage {
public:
    explicit CUploadPage(CWnd* pParent = nullptr);
    ~CUploadPage() override;

    CSkinLabel m_label1; // 1038
    CSkinLabel m_label2; // 1039
    CProgressCtrl m_progress;
    CPictureStatic m_background;
    DWORD m_fileSize = 0;
    char m_firmwarePath[260] = {};
    HANDLE m_hWorker = nullptr;
    CUpgradeApp* m_pApp;

    // The bar's position for a count of bytes sent: a share of the image in
    // 64-bit arithmetic, full at and beyond the image's size and for an empty
    // image.
    static int ProgressPosition(std::uint64_t bytesSent, DWORD fileSize);

    // No cancel while the worker writes the image: a cut image can leave a
    // router that no longer starts.
    BOOL CanCancelWizard() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnUploadStatus(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void StartUpload();
    // Shows the message-file text of the key and asks for the wizard to close.
    void Fail(LPCSTR messageKey);
    // An image that is missing or cannot be a firmware: shows why and closes
    // the wizard before anything is sent.
    void RefuseImage(const CString& text);
    void ReleaseWorker();
};
