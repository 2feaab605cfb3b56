// What the upload tests share: the form as the router must receive it,
// written out by hand; windows that stand in for the main wizard window and
// for the upload page; a recorder of message boxes; a scratch folder.
#pragma once

#include "pages/UploadReports.h"
#include "platform/afxwin.h"
#include "platform/testing/Testing.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace uploadtest {

inline constexpr char kFirmwareBoundaryTail[] = "7d622213f01c4";
inline constexpr char kLanguagePackBoundaryTail[] = "7d53c8371101be";

// The multipart body of either upload, byte for byte, trailing zero included.
std::string ExpectedForm(const std::string& boundaryTail, const std::string& fileName, const std::string& content);

// The main window as far as pages see it: records the WM_WIZARD_COMMAND
// wParams it receives, posted or sent.
class WizardHost : public CDialog {
public:
    WizardHost();
    std::vector<WPARAM> commands;
    LRESULT OnWizardCommand(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// Receives the firmware worker's notifications in place of the upload page.
class StatusWindow : public CDialog {
public:
    StatusWindow();
    std::vector<std::uint64_t> progress; // wParam of each progress notification
    std::vector<LPARAM> finals;         // lParam of each final notification
    bool releasedAtFinal = false;       // every handle and event of the run gone when it came
    bool Finished() const { return !finals.empty(); }
    LRESULT OnUploadStatus(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

void RegisterTestTemplates();

// The firmware worker's reports go to `window` as WM_UPLOAD_STATUS, as the
// upload page has them.
void ReportUploadTo(HWND window);
// Points the settings loader at the shipped English.ini beside the test.
void LoadShippedSkin();

// Answers every message box with OK and keeps what it showed.
class BoxRecorder {
public:
    BoxRecorder();
    ~BoxRecorder();
    std::vector<platform::testing::MessageBoxInfo> Boxes();
    std::vector<std::string> Texts();
    // Called with each box as it is shown, before it is answered.
    void OnShown(std::function<void(const platform::testing::MessageBoxInfo&)> onShown);

private:
    std::mutex m_mutex;
    std::vector<platform::testing::MessageBoxInfo> m_boxes;
    std::function<void(const platform::testing::MessageBoxInfo&)> m_onShown;
};

// A fresh folder, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::string& Path() const { return m_path; }
    // Host path of a file in the folder, written with the bytes.
    std::string Write(const std::string& name, const std::string& bytes) const;
    // The folder in the program's form (backslashes), with a trailing one.
    std::string ProgramPath() const;

private:
    std::string m_path;
};

std::string ReadWholeFile(const std::string& hostPath);

} // namespace uploadtest
