// Each window's table of skin keys against the window's dialog template: every
// entry names a control the template has, of the class its kind is applied
// to, so that no entry silently configures nothing.
#include "res/Resources.h"
#include "res/resource.h"
#include "skin/SkinKeys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct WindowCase {
    const char* table;
    UINT templateId;
};
// Lets gtest print the table's name in its messages instead of the raw bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.table; }

const DialogItemTemplate* ItemOf(const DialogTemplate& dialog, int id)
{
    for (int i = 0; i < dialog.itemCount; ++i) {
        if (dialog.items[i].id == id)
            return &dialog.items[i];
    }
    return nullptr;
}

// An unknown name gives an empty table. The test rejects that, so a misspelt row in kWindows fails
// instead of passing with nothing checked.
SkinKeyTable TableOf(const char* name)
{
    for (const SkinWindow& window : SkinWindows()) {
        if (std::strcmp(window.name, name) == 0)
            return window.keys;
    }
    return {};
}

class SkinKeyTables : public testing::TestWithParam<WindowCase> {
protected:
    // Runs once, before the first case looks up a template by its id.
    static void SetUpTestSuite() { res::RegisterDialogTemplates(); }
};

TEST_P(SkinKeyTables, NameControlsOfTheWindowsTemplateWithTheirClass)
{
    const DialogTemplate* dialog = platform::FindDialogTemplate(GetParam().templateId);
    ASSERT_NE(dialog, nullptr);
    SkinKeyTable table = TableOf(GetParam().table);
    ASSERT_FALSE(table.empty()) << "the window has a table";
    for (const SkinKey& entry : table) {
        const DialogItemTemplate* item = ItemOf(*dialog, entry.controlId);
        // Stops the case here, because the class check below dereferences the item.
        ASSERT_NE(item, nullptr) << entry.section << " " << entry.key << ": no control " << entry.controlId;
        // Every kind other than Button is expected on a Static item.
        const char* expected = entry.kind == SkinKind::Button ? "Button" : "Static";
        EXPECT_STREQ(item->className, expected) << entry.section << " " << entry.key;
    }
}

// Written by hand, so a window is checked only if it has a row here. The first field must match a
// name in SkinWindows() and also becomes the test's name, which gtest limits to letters, digits
// and underscores.
const WindowCase kWindows[] = {
    {"DialogMain", IDD_MAIN_WIZARD}, {"Language", IDD_LANGUAGE}, {"FWInfo", IDD_FWINFO},
    {"Login", IDD_LOGIN},            {"Verify", IDD_VERIFY},     {"Upload", IDD_UPLOAD},
    {"UpgradeLang", IDD_UPGRADE_LANG}, {"Exit", IDD_EXIT},       {"Action", IDD_ACTION_POPUP},
};
INSTANTIATE_TEST_SUITE_P(Windows, SkinKeyTables, testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.table); });

} // namespace
