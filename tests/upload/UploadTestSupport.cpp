/*
 * Builds the multipart body an upload should send and captures what the upload code reports
 * through windows, message boxes and files. RegisterTestTemplates has to run before a WizardHost
 * or StatusWindow is created, because their constructors pass just a template id. ReportUploadTo
 * then hooks a window into the global UploadState, and a StatusWindow hooked up this way sorts the
 * notifications into progress and finals, checking that same state when the first final arrives.
 * BoxRecorder holds the message box handler for its lifetime, so two recorders must not overlap:
 * the end of either one removes the handler.
 */
#include "tests/upload/UploadTestSupport.h"

#include "state/CUpgradeApp.h"
#include "frame/WizardMessages.h"
#include "platform/kernel/Paths.h"
#include "pages/UploadReports.h"
#include "upload/UploadState.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace uploadtest {
namespace {

constexpr UINT kHostTemplate = 4800;
constexpr UINT kStatusTemplate = 4801;
const DialogTemplate kHost = {kHostTemplate, WS_POPUP | DS_SETFONT, 0, 0, 0, 425, 230, "", "Arial", 8, nullptr, 0};
const DialogTemplate kStatus = {kStatusTemplate, WS_POPUP | DS_SETFONT, 0, 0, 0, 40, 20, "", "Arial", 8, nullptr, 0};

bool UploadStateReleased()
{
    // Each member is loaded separately, so this is not one atomic snapshot of the five. It gives a
    // steady answer once the worker has stopped changing them.
    return UploadState.hInternet.load() == nullptr && UploadState.hConnect.load() == nullptr &&
           UploadState.hRequest.load() == nullptr && UploadState.connectCreated.load() == nullptr &&
           UploadState.requestDone.load() == nullptr;
}

} // namespace

std::string ExpectedForm(const std::string& boundaryTail, const std::string& fileName, const std::string& content)
{
    const std::string delimiter = "-----------------------------" + boundaryTail;
    // The closing zero is appended as a one-character string, since a zero written inside the
    // literal would end the text there and be lost.
    return delimiter + "\r\n" +
           "Content-Disposition: form-data; name=\"mtenFWUpload\"; filename=\"" + fileName + "\"\r\n" +
           "Content-Type: application/octet-stream\r\n\r\n" + content + "\r\n" +
           delimiter + "\r\n" +
           "Content-Disposition: form-data; name=\"uploading\"\r\n\r\n" +
           "no\r\n" +
           delimiter + "--\r\n" + std::string(1, '\0');
}

BEGIN_MESSAGE_MAP(WizardHost, CDialog)
ON_MESSAGE(WM_WIZARD_COMMAND, OnWizardCommand)
END_MESSAGE_MAP()

WizardHost::WizardHost() : CDialog(kHostTemplate) {}

LRESULT WizardHost::OnWizardCommand(WPARAM wParam, LPARAM)
{
    commands.push_back(wParam);
    return 0;
}

BEGIN_MESSAGE_MAP(StatusWindow, CDialog)
ON_MESSAGE(WM_UPLOAD_STATUS, OnUploadStatus)
END_MESSAGE_MAP()

StatusWindow::StatusWindow() : CDialog(kStatusTemplate) {}

LRESULT StatusWindow::OnUploadStatus(WPARAM wParam, LPARAM lParam)
{
    // A zero wParam marks the final notification, whose result is in lParam. Anything else is
    // progress.
    if (wParam != 0) {
        progress.push_back(wParam);
    } else {
        // The state is sampled at the first final alone, so a repeated one cannot hide handles
        // that were still open when the first came.
        if (finals.empty())
            releasedAtFinal = UploadStateReleased();
        finals.push_back(lParam);
    }
    return 0;
}

void RegisterTestTemplates()
{
    platform::RegisterDialogTemplate(kHost);
    platform::RegisterDialogTemplate(kStatus);
}

void LoadShippedSkin()
{
    theApp.m_uiSettings.SetSettingsFile("English.ini");
    theApp.m_uiSettings.LoadCommon();
}

BoxRecorder::BoxRecorder()
{
    platform::testing::SetMessageBoxHandler([this](const platform::testing::MessageBoxInfo& info) {
        std::function<void(const platform::testing::MessageBoxInfo&)> onShown;
        {
            std::lock_guard lock(m_mutex);
            m_boxes.push_back(info);
            // The callback is copied under the lock but called after it is released, so it may
            // itself call Boxes, Texts or OnShown without deadlocking on the mutex.
            onShown = m_onShown;
        }
        if (onShown)
            onShown(info);
        return IDOK;
    });
}

void BoxRecorder::OnShown(std::function<void(const platform::testing::MessageBoxInfo&)> onShown)
{
    std::lock_guard lock(m_mutex);
    m_onShown = std::move(onShown);
}

BoxRecorder::~BoxRecorder() { platform::testing::SetMessageBoxHandler(nullptr); }

std::vector<platform::testing::MessageBoxInfo> BoxRecorder::Boxes()
{
    std::lock_guard lock(m_mutex);
    return m_boxes;
}

std::vector<std::string> BoxRecorder::Texts()
{
    std::vector<std::string> texts;
    // Boxes takes the lock and returns a copy. Locking here as well would deadlock, as std::mutex
    // is not recursive.
    for (const auto& box : Boxes())
        texts.push_back(box.text);
    return texts;
}

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "fwu-upload-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp replaces the X characters in place, so it needs a writable, zero-terminated buffer.
    // On failure m_path stays empty.
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) != nullptr)
        m_path = buffer.data();
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    // An empty path means no folder was made. The error_code overload keeps a failed removal from
    // throwing out of the destructor.
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

std::string ScratchFolder::Write(const std::string& name, const std::string& bytes) const
{
    std::string path = m_path + "/" + name;
    // Lets name contain subfolders, as in "skin/a.bmp".
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string ScratchFolder::ProgramPath() const { return platform::ToProgramPath(m_path) + "\\"; }

std::string ReadWholeFile(const std::string& hostPath)
{
    std::ifstream in(hostPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void ReportUploadTo(HWND window)
{
    // Static because UploadState keeps a pointer to it after this function returns. A later call
    // redirects the same observer to the new window.
    static WindowUploadObserver reports;
    reports.SetWindow(window);
    UploadState.observer = &reports;
}

} // namespace uploadtest
