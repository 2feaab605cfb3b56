#include "pages/CUploadPage.h"

#include "app/CUpgradeApp.h"
#include "app/UpgradeContext.h"
#include "frame/WizardMessages.h"
#include "res/resource.h"
#include "skin/CProfileReader.h"
#include "upload/FirmwareImageCheck.h"
#include "upload/ProgressThrottle.h"
#include "upload/ReadOnlyFile.h"
#include "upload/UploadJob.h"
#include "upload/UploadState.h"
#include "upload/UploadWorker.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr UINT kStartDelayMs = 10;

CString MessageText(LPCSTR key)
{
    CProfileReader reader(GetMessageFilePath());
    return reader.GetString("MSG", key, "");
}

// The missing-image box names the file with its full path: a relative name
// alone does not tell the user which folder it was looked for in.
CString FullPathOf(const CString& name)
{
    if (name.IsEmpty())
        return name;
    DWORD needed = GetFullPathNameA(name, 0, nullptr, nullptr);
    if (needed == 0)
        return name;
    std::string full(needed, '\0');
    DWORD length = GetFullPathNameA(name, needed, full.data(), nullptr);
    if (length == 0 || length >= needed)
        return name;
    full.resize(length);
    return CString(full.c_str());
}

// A message box's text from a phrase: capital first letter, final stop.
CString SentenceOf(std::string phrase)
{
    if (!phrase.empty())
        phrase[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(phrase[0])));
    return CString((phrase + ".").c_str());
}

} // namespace

BEGIN_MESSAGE_MAP(CUploadPage, CWizardPage)
ON_WM_TIMER()
ON_MESSAGE(WM_UPLOAD_STATUS, OnUploadStatus)
END_MESSAGE_MAP()

CUploadPage::CUploadPage(CWnd* pParent) : CWizardPage(IDD_UPLOAD, pParent), m_pApp(GetUpgradeApp()) {}

CUploadPage::~CUploadPage() { ReleaseWorker(); }

void CUploadPage::DoDataExchange(CDataExchange* pDX)
{
    CWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_UPLOAD_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_UPLOAD_LABEL1, m_label1);
    DDX_Control(pDX, IDC_UPLOAD_LABEL2, m_label2);
    DDX_Control(pDX, IDC_BACKGROUND, m_background);
}

BOOL CUploadPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    CUiSettings& ui = m_pApp->m_uiSettings;
    ui.ApplyBitmap("Upload", "Background", &m_background);
    ui.ApplyLabel("Upload", "Label1", &m_label1);
    ui.ApplyLabel("Upload", "Label2", &m_label2);
    m_progress.SetRange(0, 100);
    m_progress.SetPos(0);
    SetTimer(IDT_UPLOAD_START, kStartDelayMs, nullptr);
    UploadState.pageWindow = m_hWnd;
    return TRUE;
}

// One-shot: the upload starts once the page is on screen.
void CUploadPage::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != IDT_UPLOAD_START)
        return;
    KillTimer(IDT_UPLOAD_START);
    StartUpload();
}

void CUploadPage::StartUpload()
{
    CString path = MessageText("FW_FileName");
    // A name that does not fit the job is treated as not found rather than
    // cut: a cut path could name another file. An empty name would make the
    // file search list the whole current directory.
    bool fits = !path.IsEmpty() && path.GetLength() < static_cast<int>(sizeof(m_firmwarePath));
    std::memset(m_firmwarePath, 0, sizeof(m_firmwarePath));
    if (fits)
        std::memcpy(m_firmwarePath, path.GetString(), static_cast<std::size_t>(path.GetLength()));
    CFileFind finder;
    if (!fits || !finder.FindFile(m_firmwarePath)) {
        RefuseImage(FullPathOf(path));
        return;
    }
    finder.Close();

    // Found but unreadable, or a worker that cannot start: the user gets the
    // same way out as for a refused upload.
    {
        ReadOnlyFile file(m_firmwarePath);
        if (!file.IsOpen()) {
            Fail("Retry");
            return;
        }
        // No firmware at all, or more than the request can announce: said
        // before anything goes to the router, the way a missing file is.
        ImageCheck check = CheckFirmwareImage(file, m_firmwarePath);
        if (check.Refused()) {
            RefuseImage(SentenceOf(ImageRefusalText(check, FullPathOf(path).GetString())));
            return;
        }
        m_fileSize = file.Size().value_or(0);
    }

    UploadState.bytesReported = 0;
    if (!FillUploadJob(UploadJob, m_firmwarePath, UpgradeContext.deviceIpText, UpgradeContext.password)) {
        Fail("Retry");
        return;
    }
    m_hWorker = CreateThread(nullptr, 0, UploadWorker, &UploadJob, 0, nullptr);
    if (m_hWorker == nullptr)
        Fail("Retry");
}

int CUploadPage::ProgressPosition(std::uint64_t bytesSent, DWORD fileSize)
{
    return UploadProgressPosition(bytesSent, fileSize);
}

BOOL CUploadPage::CanCancelWizard() { return m_hWorker == nullptr ? TRUE : FALSE; }

LRESULT CUploadPage::OnUploadStatus(WPARAM wParam, LPARAM lParam)
{
    if (wParam != 0) {
        UploadState.bytesReported += wParam;
        m_progress.SetPos(ProgressPosition(UploadState.bytesReported, m_fileSize));
        return 0;
    }
    switch (lParam) {
    case UPLOAD_FINISHED:
        ReleaseWorker();
        m_progress.SetPos(100);
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_WIZARD_COMMAND, WIZARD_CMD_NEXT, 0);
        break;
    case UPLOAD_FAILED:
        ReleaseWorker();
        Fail("Retry");
        break;
    case UPLOAD_NO_CONNECTION:
        ReleaseWorker();
        Fail("Connection");
        break;
    default:
        break;
    }
    return 0;
}

// Nothing was sent: the box, then the wizard closes at once.
void CUploadPage::RefuseImage(const CString& text)
{
    AfxMessageBox(text, MB_OK);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_WIZARD_COMMAND, WIZARD_CMD_CLOSE, 0);
}

void CUploadPage::Fail(LPCSTR messageKey)
{
    AfxMessageBox(MessageText(messageKey), MB_OK);
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_WIZARD_COMMAND, WIZARD_CMD_CLOSE, 0);
}

// The worker has posted its last notification and ends on its own; only the
// handle is left to give back.
void CUploadPage::ReleaseWorker()
{
    if (m_hWorker != nullptr)
        CloseHandle(m_hWorker);
    m_hWorker = nullptr;
}
