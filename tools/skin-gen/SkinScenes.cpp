#include "tools/skin-gen/SkinScenes.h"

#include "tools/skin-gen/SkinKeyTables.h"

namespace skingen {
namespace {

constexpr QSize kMainWindow{638, 413};
constexpr QSize kPopupWindow{300, 81};

// Dialog units of the page templates to pixels: x * 6 / 4, y * 12 / 8.
QRect FromDialogUnits(int x, int y, int w, int h) {
    const auto px = [](int du) { return (du * 6 + 2) / 4; };
    const auto py = [](int du) { return (du * 12 + 4) / 8; };
    return QRect(px(x), py(y), px(w), py(h));
}

// The step tracker in every page's header band.
const NativeControl kStepTracker{"step tracker", QRect(404, 10, 206, 40), ""};

const QStringList kAlwaysShownMainLabels = {"Label2", "Label3", "Label4"};
const QStringList kFramedMainLabels = {"Label1", "Label2", "Label3", "Label4"};

Scene FramedPage(const QString& name, const QString& section) {
    Scene s;
    s.name = name;
    s.window = kMainWindow;
    s.mainBackground = "Background";
    s.mainLabels = kFramedMainLabels;
    s.section = section;
    s.backgrounds = {"Background"};
    s.reserved = {kStepTracker};
    return s;
}

Scene DataEntryPage(const QString& name, const QString& section, const QString& nextKey) {
    Scene s;
    s.name = name;
    s.window = kMainWindow;
    s.mainBackground = "background_nothing";
    s.mainLabels = kAlwaysShownMainLabels;
    if (!nextKey.isEmpty()) s.mainButtons = {{"Control", "Exit"}, {"Control", "Back"}, {"Control", nextKey}};
    s.section = section;
    s.backgrounds = {"Background"};
    s.reserved = {kStepTracker};
    return s;
}

// The buttons of a window's table, with their sections.
QVector<SkinKey> ButtonsOf(const QString& window) {
    QVector<SkinKey> buttons;
    for (const SkinKeyRow& row : ReadSkinKeyTable(window))
        if (row.kind == QLatin1String("Button")) buttons.push_back({row.section, row.key});
    return buttons;
}

Scene Popup(const QString& labelKey, int frame) {
    Scene s;
    s.name = QStringLiteral("popup-%1-%2").arg(labelKey.toLower()).arg(frame);
    s.window = kPopupWindow;
    s.section = "Action";
    s.backgrounds = {QStringLiteral("Background%1").arg(frame)};
    s.labels = {labelKey};
    return s;
}

QVector<Scene> BuildScenes() {
    QVector<Scene> scenes;

    Scene language = FramedPage("1-language", "Language");
    language.labels = KeysOfKind("Language", "Label");
    language.buttons = ButtonsOf("Language");
    language.controls = {{"language list", FromDialogUnits(99, 93, 48, 14), "EN"}};
    scenes << language;

    Scene fwinfo = FramedPage("2-fwinfo", "FWInfo");
    fwinfo.labels = KeysOfKind("FWInfo", "Label");
    fwinfo.buttons = ButtonsOf("FWInfo");
    scenes << fwinfo;
    Scene fwinfoFound = fwinfo;
    fwinfoFound.name = "2-fwinfo-found";
    fwinfoFound.runtimeTexts = {{"Label10", "1.00.0123"}};
    scenes << fwinfoFound;

    Scene login = DataEntryPage("3-login", "Login", "Next");
    login.labels = KeysOfKind("Login", "Label");
    login.controls = {{"IP address", FromDialogUnits(160, 109, 103, 15), "192 . 168 . 1 . 1"},
                      {"user name", FromDialogUnits(159, 143, 103, 14), "admin"},
                      {"password", FromDialogUnits(160, 176, 103, 14), "********"}};
    scenes << login;

    Scene verify = DataEntryPage("4-verify", "Verify", "Upgrade");
    verify.labels = KeysOfKind("Verify", "Label");
    verify.runtimeTexts = {{"Label6", "1.00.0123"}, {"Label8", "255.255.255.255"}};
    scenes << verify;

    Scene upload = DataEntryPage("5-upload", "Upload", "");
    upload.labels = KeysOfKind("Upload", "Label");
    upload.controls = {{"progress bar", FromDialogUnits(60, 120, 305, 12), ""}};
    scenes << upload;

    Scene langSearching = DataEntryPage("6-langpack-not-found", "UpgradeLang", "");
    langSearching.labels = {"Label2"};
    langSearching.buttons = {{"UpgradeLang", "Upgrade"}, {"UpgradeLang", "Detect"}};
    scenes << langSearching;
    Scene langFound = DataEntryPage("6-langpack-found", "UpgradeLang", "");
    langFound.labels = {"Label1"};
    langFound.buttons = {{"UpgradeLang", "Upgrade"}};
    scenes << langFound;
    Scene langFailed = langFound;
    langFailed.name = "6-langpack-failed";
    langFailed.buttons = {{"UpgradeLang", "Upgrade"}, {"UpgradeLang", "Exit"}};
    scenes << langFailed;

    Scene exit = FramedPage("7-exit", "Exit");
    exit.labels = KeysOfKind("Exit", "Label");
    exit.buttons = ButtonsOf("Exit");
    scenes << exit;

    for (const char* kind : {"FindDevice", "SetupDevice", "CheckInternet", "Upgrade"})
        for (int frame = 1; frame <= 4; ++frame) scenes << Popup(kind, frame);
    return scenes;
}

}  // namespace

const QVector<Scene>& WizardScenes() {
    static const QVector<Scene> scenes = BuildScenes();
    return scenes;
}

}  // namespace skingen
