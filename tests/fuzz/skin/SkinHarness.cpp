#include "tests/fuzz/skin/SkinHarness.h"

#include "frame/CMainWizardDlg.h"
#include "state/CUpgradeApp.h"
#include "pages/CExitPage.h"
#include "pages/CFirmwareInfoPage.h"
#include "pages/CLanguagePage.h"
#include "pages/CLoginPage.h"
#include "pages/CUpgradeLangPage.h"
#include "pages/CUploadPage.h"
#include "pages/CVerifyPage.h"
#include "platform/Clock.h"
#include "platform/kernel/Paths.h"
#include "platform/testing/Testing.h"
#include "res/resource.h"

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace skinfuzz {
namespace {

namespace fs = std::filesystem;

// A program folder of its own: the settings file under test beside a link
// to the default pictures, so that their relative paths resolve.
class ProgramFolder {
public:
    ProgramFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "skin-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_dir = pattern;
        std::error_code ignored;
        fs::create_directory_symlink(FWU_SKIN_PICTURES_DIR, m_dir / "skin", ignored);
        platform::SetModuleFileNameForTesting(platform::ToProgramPath((m_dir / "wizard.exe").string()).c_str());
        // Stepped time stands still: no timer of a page can fire by itself.
        platform::Clock::SetStepped(true);
        platform::testing::SetMessageBoxHandler([this](const platform::testing::MessageBoxInfo&) {
            ++m_boxes;
            return IDOK;
        });
    }
    ~ProgramFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    void WriteSettings(const std::uint8_t* data, std::size_t size) const
    {
        std::ofstream out(m_dir / "English.ini", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    int TakeBoxCount()
    {
        int boxes = m_boxes;
        m_boxes = 0;
        return boxes;
    }

private:
    fs::path m_dir;
    int m_boxes = 0;
};

struct Wizard {
    CMainWizardDlg main;
    CLanguagePage language;
    CFirmwareInfoPage firmwareInfo;
    CLoginPage login;
    CVerifyPage verify;
    CUploadPage upload;
    CUpgradeLangPage languagePack;
    CExitPage exit;

    Wizard()
    {
        main.AddPage(&language, IDD_LANGUAGE);
        main.AddPage(&firmwareInfo, IDD_FWINFO);
        main.AddPage(&login, IDD_LOGIN);
        main.AddPage(&verify, IDD_VERIFY);
        main.AddPage(&upload, IDD_UPLOAD);
        main.AddPage(&languagePack, IDD_UPGRADE_LANG);
        main.AddPage(&exit, IDD_EXIT);
    }

    // These start a search or an upload on their timers.
    bool TalksToTheNetwork(const CWizardPage* page) const
    {
        return page == &firmwareInfo || page == &upload || page == &languagePack;
    }
};

// The language-pack page opens the busy popup modally while it searches;
// the search cannot end here, so the popup is closed from inside its loop.
void CloseBusyPopupSoon(HWND mainWindow)
{
    platform::testing::RunSoon([mainWindow] {
        for (HWND window : platform::testing::VisibleTopLevelWindows())
            if (window != mainWindow)
                ::EndDialog(window, IDCANCEL);
    });
}

void Paint(HWND window) { (void)platform::testing::Grab(window); }

void ShowEveryPage(Wizard& wizard, Outcome& outcome)
{
    CWizardPage* pages[] = {&wizard.firmwareInfo, &wizard.login,        &wizard.verify,
                            &wizard.upload,       &wizard.languagePack, &wizard.exit};
    if (wizard.main.GetActivePage() == &wizard.language)
        ++outcome.pagesShown;
    for (CWizardPage* page : pages) {
        if (page == &wizard.languagePack)
            CloseBusyPopupSoon(wizard.main.m_hWnd);
        if (wizard.main.ActivatePage(page))
            ++outcome.pagesShown;
        Paint(wizard.main.m_hWnd);
        // Its window goes, and its timers with it, before any message flows.
        if (wizard.TalksToTheNetwork(page))
            wizard.main.DestroyPage(page);
    }
}

} // namespace

Outcome ApplySkin(const std::uint8_t* data, std::size_t size)
{
    static ProgramFolder folder;
    folder.WriteSettings(data, size);
    theApp.m_uiSettings.SetSettingsFile("English.ini");
    theApp.m_uiSettings.LoadCommon();

    Outcome outcome;
    auto wizard = std::make_unique<Wizard>();
    theApp.m_pMainWnd = &wizard->main;
    outcome.mainCreated = wizard->main.Create(IDD_MAIN_WIZARD, nullptr) != FALSE;
    if (outcome.mainCreated) {
        wizard->main.ShowWindow(SW_SHOW);
        Paint(wizard->main.m_hWnd);
        ShowEveryPage(*wizard, outcome);
        wizard->main.DestroyWindow();
    }
    theApp.m_pMainWnd = nullptr;
    outcome.messageBoxes = folder.TakeBoxCount();
    return outcome;
}

} // namespace skinfuzz
