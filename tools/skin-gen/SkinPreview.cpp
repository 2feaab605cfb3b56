// skin-preview: draws every state of the wizard from English.ini and the
// skin pictures, and lists layout faults (text that does not fit, items that
// overlap or leave their window).
//
//   skin-preview RUNTIME_DIR PNG_DIR [--outlines]
//
// RUNTIME_DIR holds English.ini and the skin folder (the build's bin folder).
// The exit status is 1 when a fault was found.
#include "tools/skin-gen/IniFile.h"
#include "tools/skin-gen/LayoutCheck.h"
#include "tools/skin-gen/SceneLayout.h"
#include "tools/skin-gen/SceneRenderer.h"
#include "tools/skin-gen/SkinKeyTables.h"
#include "tools/skin-gen/SkinScenes.h"

#include <algorithm>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    const bool outlines = args.removeAll("--outlines") > 0;
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: skin-preview RUNTIME_DIR PNG_DIR [--outlines]\n");
        return 2;
    }
    const QString root = args.at(0);
    const QDir out(args.at(1));
    skingen::IniFile ini;
    if (!ini.Load(QDir(root).filePath("English.ini"))) {
        std::fprintf(stderr, "skin-preview: cannot read %s/English.ini\n", qPrintable(root));
        return 1;
    }
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "skin-preview: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    int faults = 0;
    for (const skingen::Scene& scene : skingen::WizardScenes()) {
        const skingen::SceneLayout layout = skingen::ResolveScene(scene, ini, root);
        for (const QString& fault : skingen::CheckLayout(scene, layout)) {
            std::printf("%s\n", qPrintable(fault));
            ++faults;
        }
        skingen::RenderScene(scene, layout, outlines).save(out.filePath(scene.name + ".png"));
    }
    // Every button of every window's table, once.
    QVector<skingen::SkinKey> buttons;
    for (const char* window : {"DialogMain", "Language", "FWInfo", "Exit", "UpgradeLang"}) {
        for (const skingen::SkinKeyRow& row : skingen::ReadSkinKeyTable(window)) {
            if (row.kind != QLatin1String("Button")) continue;
            const bool known = std::any_of(buttons.begin(), buttons.end(), [&](const skingen::SkinKey& b) {
                return b.section == row.section && b.key == row.key;
            });
            if (!known) buttons.push_back({row.section, row.key});
        }
    }
    skingen::RenderButtonStates(buttons, ini, root).save(out.filePath("buttons.png"));
    std::printf("%d layout fault(s)\n", faults);
    return faults == 0 ? 0 : 1;
}
