// The page host through real windows: creation on first display, Back and
// Next routing through the hooks, refusals, the cancel walk, the message file path.
#include "frame/CSkinDialog.h"
#include "state/UpgradeContext.h"
#include "platform/kernel/Paths.h"
#include "platform/testing/Testing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives a wizard host and three scripted pages through real windows and checks which page is
// active, created and visible after each move. The fixture registers the dialog templates once and
// adds the pages before the host window exists; Open then creates and shows it. Pages answer the
// host's hooks from plain fields that a test sets beforehand, and most hooks also write to one
// shared log, so the order of calls can be compared. Separate tests cover a host without pages,
// the message file path and the starting values of the shared upgrade state.
constexpr UINT kHostTemplate = 4100;
// Page ids are their template ids, as in the program.
constexpr UINT kPageIds[] = {4101, 4102, 4103};

const DialogItemTemplate kHostItems[] = {
    {"Static", "", 1000, WS_VISIBLE | SS_BLACKFRAME, 0, 0, 0, 200, 100},
};
const DialogTemplate kHost = {kHostTemplate, WS_POPUP | DS_SETFONT, 0, 0, 0, 200, 130, "", "Arial", 8, kHostItems, 1};
const DialogItemTemplate kPageItems[] = {
    {"Edit", "", 2000, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 10, 10, 60, 14},
};
const DialogTemplate kPages[] = {
    {kPageIds[0], WS_CHILD | DS_SETFONT, 0, 0, 0, 200, 100, "", "Arial", 8, kPageItems, 1},
    {kPageIds[1], WS_CHILD | DS_SETFONT, 0, 0, 0, 200, 100, "", "Arial", 8, kPageItems, 1},
    {kPageIds[2], WS_CHILD | DS_SETFONT, 0, 0, 0, 200, 100, "", "Arial", 8, kPageItems, 1},
};

// Stands in for a real page: the defaults agree to everything, and a test changes a field to make
// one hook refuse or redirect.
class ScriptedPage : public CWizardPage {
public:
    ScriptedPage(UINT id, std::vector<std::string>* log) : CWizardPage(id), m_log(log) {}
    BOOL created = TRUE;
    BOOL canLeave = TRUE;
    BOOL canCancel = TRUE;
    // 0 means the page before this one. On the first page OnBack stays put even when this names an
    // existing page.
    LRESULT back = 0;
    // 0 means the following page and a page id jumps to that page; -1 or an id that no page has
    // keeps the current page active.
    LRESULT next = 0;
    int initCount = 0;

    BOOL OnInitDialog() override
    {
        CWizardPage::OnInitDialog();
        ++initCount;
        return TRUE;
    }
    BOOL OnPageCreated() override { return Record("created", created); }
    BOOL CanLeavePage() override { return Record("leave", canLeave); }
    void OnPageShown() override { Record("shown", TRUE); }
    BOOL CanCancelWizard() override { return Record("cancel", canCancel); }
    // The two routing hooks are not logged, so expected logs hold only created, leave, shown and
    // cancel entries.
    LRESULT GetBackPageId() override { return back; }
    LRESULT GetNextPageId() override { return next; }

private:
    // Appends an entry such as "4101:leave" and hands the result back unchanged, so a hook can log
    // and answer in one expression.
    BOOL Record(const char* what, BOOL result)
    {
        m_log->push_back(std::to_string(m_pageId) + ":" + what);
        return result;
    }
    // Not owned; it points at the fixture's log, which has to outlive the page.
    std::vector<std::string>* m_log;
};

class Host : public CSkinDialog {
public:
    Host() : CSkinDialog(kHostTemplate, nullptr) {}
    BOOL OnInitDialog() override
    {
        // Set ahead of the base call so that the frame's id is already known while the base class
        // initialises. It is the id of the static control in kHostItems.
        SetPlaceholderId(1000);
        return CSkinDialog::OnInitDialog();
    }
};

class FrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        platform::RegisterDialogTemplate(kHost);
        for (const DialogTemplate& page : kPages)
            platform::RegisterDialogTemplate(page);
    }
    void SetUp() override
    {
        for (UINT id : kPageIds) {
            pages.push_back(std::make_unique<ScriptedPage>(id, &log));
            host.AddPage(pages.back().get(), id);
        }
    }
    void TearDown() override
    {
        // The window may not exist if a test never opened it or Create failed.
        if (host.m_hWnd)
            host.DestroyWindow();
    }
    void Open()
    {
        ASSERT_TRUE(host.Create(kHostTemplate, nullptr));
        host.ShowWindow(SW_SHOW);
        // Drops the entries written while the first page came up, so a test sees only the calls it
        // causes.
        log.clear();
    }
    ScriptedPage& Page(int i) { return *pages[static_cast<std::size_t>(i)]; }

    // Declaration order matters: members are destroyed in reverse, so the host goes before the
    // pages it was given pointers to, and the pages before the log they write to.
    std::vector<std::string> log;
    std::vector<std::unique_ptr<ScriptedPage>> pages;
    Host host;
};

TEST_F(FrameTest, FirstPageIsCreatedAndShownOnInit)
{
    Open();
    EXPECT_EQ(host.GetActivePage(), &Page(0));
    EXPECT_TRUE(Page(0).m_bCreated);
    EXPECT_FALSE(Page(1).m_bCreated);
    EXPECT_TRUE(Page(0).IsWindowVisible());
}

TEST_F(FrameTest, NextAndBackFollowTheHooks)
{
    Open();
    host.OnNext();
    EXPECT_EQ(host.GetActivePageIndex(), 1);
    EXPECT_FALSE(Page(0).IsWindowVisible());
    Page(1).next = kPageIds[0]; // a page id: straight back to the first
    host.OnNext();
    EXPECT_EQ(host.GetActivePageIndex(), 0);
    host.OnNext();
    Page(1).next = -1;
    host.OnNext();
    EXPECT_EQ(host.GetActivePageIndex(), 1);
    Page(1).next = 99; // no such page
    host.OnNext();
    EXPECT_EQ(host.GetActivePageIndex(), 1);
    host.OnBack();
    EXPECT_EQ(host.GetActivePageIndex(), 0);
    EXPECT_EQ(Page(1).initCount, 1) << "a page is initialised once, on its first display";
}

TEST_F(FrameTest, NextOnTheLastPageAndBackOnTheFirstDoNothing)
{
    Open();
    Page(0).back = kPageIds[2];
    host.OnBack();
    EXPECT_EQ(host.GetActivePageIndex(), 0);
    // Three moves across three pages: index 1, then 2, and the last one changes nothing.
    host.OnNext();
    host.OnNext();
    host.OnNext();
    EXPECT_EQ(host.GetActivePageIndex(), 2);
}

TEST_F(FrameTest, RefusedCreationKeepsThePageHiddenAndIsNotAskedAgain)
{
    Open();
    // Must be set before the page is first displayed, as OnPageCreated is asked only once.
    Page(1).created = FALSE;
    host.OnNext();
    EXPECT_EQ(host.GetActivePageIndex(), 0);
    // The flag is set despite the refusal, which is why the second OnNext shows the page without a
    // "4102:created" entry.
    EXPECT_TRUE(Page(1).m_bCreated);
    EXPECT_FALSE(Page(1).IsWindowVisible());
    log.clear();
    host.OnNext();
    EXPECT_EQ(host.GetActivePageIndex(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"4101:leave", "4102:shown"}));
}

TEST_F(FrameTest, PageThatRefusesToBeLeftStaysActive)
{
    Open();
    Page(0).canLeave = FALSE;
    host.OnNext();
    EXPECT_EQ(host.GetActivePageIndex(), 0);
    // The target page is created before the current one is asked whether it may be left, so a
    // refusal still leaves page 1 created but hidden.
    EXPECT_TRUE(Page(1).m_bCreated);
    EXPECT_FALSE(Page(1).IsWindowVisible());
}

TEST_F(FrameTest, CancelAsksOnlyPagesThatWereShown)
{
    Open();
    host.OnNext();
    Page(1).canCancel = FALSE;
    log.clear();
    host.SendMessage(WM_COMMAND, IDCANCEL, 0);
    // The third page was never displayed and is not asked. The first agrees and the second
    // refuses, which is enough to keep the window open.
    EXPECT_EQ(log, (std::vector<std::string>{"4101:cancel", "4102:cancel"}));
    EXPECT_TRUE(::IsWindowVisible(host.m_hWnd));
}

TEST(FrameEmpty, HostWithoutPagesShowsNone)
{
    // Registered here as well, because the fixture's suite set-up does not run for this test.
    platform::RegisterDialogTemplate(kHost);
    Host host;
    ASSERT_TRUE(host.Create(kHostTemplate, nullptr));
    EXPECT_EQ(host.GetActivePage(), nullptr);
    EXPECT_EQ(host.GetActivePageIndex(), -1);
    host.DestroyWindow();
}

struct ModulePathCase {
    const char* name;
    const char* module;
    const char* messageFile;
};

class MessageFilePathTest : public ::testing::TestWithParam<ModulePathCase> {
protected:
    // Passing nullptr removes the override, so the made-up path does not carry over into later
    // tests.
    void TearDown() override { platform::SetModuleFileNameForTesting(nullptr); }
};

TEST_P(MessageFilePathTest, SitsBesideTheExecutable)
{
    platform::SetModuleFileNameForTesting(GetParam().module);
    EXPECT_EQ(GetMessageFilePath(), GetParam().messageFile);
}

// Normally the name after the last backslash is replaced by MSG.ini; without a backslash nothing
// is cut off and the whole module name stays in front.
INSTANTIATE_TEST_SUITE_P(Paths, MessageFilePathTest,
                         ::testing::Values(ModulePathCase{"Directory", "C:\\Tools\\wizard.exe", "C:\\Tools\\MSG.ini"},
                                           ModulePathCase{"NoBackslash", "wizard.exe", "wizard.exe\\MSG.ini"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads the process-wide object, so it holds only while no earlier test in the same process has
// changed these fields.
TEST(UpgradeContextTest, StartsWithEnglishAndNothingFound)
{
    EXPECT_EQ(UpgradeContext.languageIndex, 1);
    EXPECT_STREQ(UpgradeContext.deviceIpText, "");
    EXPECT_TRUE(UpgradeContext.userName.IsEmpty());
    EXPECT_EQ(UpgradeContext.firmwareBuild, 0);
    EXPECT_EQ(UpgradeContext.actionDone.load(), 0);
    EXPECT_TRUE(UpgradeContext.actionDone.is_always_lock_free);
}

} // namespace
