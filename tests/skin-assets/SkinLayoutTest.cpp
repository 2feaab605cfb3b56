// Every state of the wizard, resolved from English.ini and the skin pictures
// beside the executable: labels inside their windows and clear of the rounded
// corners, nothing overlapping, every text inside its label and every caption
// inside its button, measured with the fonts the program uses.
#include "tools/skin-gen/IniFile.h"
#include "tools/skin-gen/LayoutCheck.h"
#include "tools/skin-gen/SceneLayout.h"
#include "tools/skin-gen/SkinScenes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>

namespace skingen {
namespace {

const QString kRuntimeDir = QStringLiteral(FWU_RUNTIME_DIR);

class WizardScene : public ::testing::TestWithParam<Scene> {
protected:
    static void SetUpTestSuite() { s_loaded = s_ini.Load(QDir(kRuntimeDir).filePath("English.ini")); }
    static inline IniFile s_ini;
    static inline bool s_loaded = false;
};

TEST_P(WizardScene, IsReadableAsLaidOut) {
    ASSERT_TRUE(s_loaded) << "English.ini missing in " << kRuntimeDir.toStdString();
    const SceneLayout layout = ResolveScene(GetParam(), s_ini, kRuntimeDir);
    // Settings that could not be resolved are reported among the faults.
    const QStringList faults = CheckLayout(GetParam(), layout);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(DefaultSkin, WizardScene, ::testing::ValuesIn(WizardScenes().begin(), WizardScenes().end()),
                         [](const auto& info) {
                             std::string name = info.param.name.toStdString();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return "scene_" + name;
                         });

}  // namespace
}  // namespace skingen

int main(int argc, char** argv) {
    // Measuring text needs the font database, which needs a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
