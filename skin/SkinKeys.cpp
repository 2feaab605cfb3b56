#include "skin/SkinKeys.h"

#include "skin/CHoverButtonEx.h"
#include "skin/CPictureStatic.h"
#include "skin/CSkinLabel.h"
#include "skin/CUiSettings.h"

#include <cstring>
#include <set>

namespace {

#define SKIN_KEY(section, key, kind, id) {#section, #key, SkinKind::kind, id},

const SkinKey kDialogMain[] = {
#include "skin/keys/DialogMain.keys"
};
const SkinKey kLanguage[] = {
#include "skin/keys/Language.keys"
};
const SkinKey kFWInfo[] = {
#include "skin/keys/FWInfo.keys"
};
const SkinKey kLogin[] = {
#include "skin/keys/Login.keys"
};
const SkinKey kVerify[] = {
#include "skin/keys/Verify.keys"
};
const SkinKey kUpload[] = {
#include "skin/keys/Upload.keys"
};
const SkinKey kUpgradeLang[] = {
#include "skin/keys/UpgradeLang.keys"
};
const SkinKey kExit[] = {
#include "skin/keys/Exit.keys"
};
const SkinKey kAction[] = {
#include "skin/keys/Action.keys"
};

#undef SKIN_KEY

const SkinWindow kWindows[] = {
    {"DialogMain", kDialogMain}, {"Language", kLanguage}, {"FWInfo", kFWInfo},
    {"Login", kLogin},           {"Verify", kVerify},     {"Upload", kUpload},
    {"UpgradeLang", kUpgradeLang}, {"Exit", kExit},       {"Action", kAction},
};

void ApplyFirstOfEachControl(CUiSettings& ui, CWnd& window, SkinKeyTable table, const SkinKind* kind)
{
    std::set<int> applied;
    for (const SkinKey& entry : table) {
        if (!applied.insert(entry.controlId).second)
            continue;
        if (!kind || entry.kind == *kind)
            ApplySkinKey(ui, window, entry);
    }
}

} // namespace

SkinKeyTable DialogMainSkinKeys() { return kDialogMain; }
SkinKeyTable LanguageSkinKeys() { return kLanguage; }
SkinKeyTable FWInfoSkinKeys() { return kFWInfo; }
SkinKeyTable LoginSkinKeys() { return kLogin; }
SkinKeyTable VerifySkinKeys() { return kVerify; }
SkinKeyTable UploadSkinKeys() { return kUpload; }
SkinKeyTable UpgradeLangSkinKeys() { return kUpgradeLang; }
SkinKeyTable ExitSkinKeys() { return kExit; }
SkinKeyTable ActionSkinKeys() { return kAction; }

std::span<const SkinWindow> SkinWindows() { return kWindows; }

const SkinKey* FindSkinKey(SkinKeyTable table, const char* section, const char* key)
{
    for (const SkinKey& entry : table) {
        if (std::strcmp(entry.section, section) == 0 && std::strcmp(entry.key, key) == 0)
            return &entry;
    }
    return nullptr;
}

BOOL ApplySkinKey(CUiSettings& ui, CWnd& window, const SkinKey& entry)
{
    CWnd* control = window.GetDlgItem(entry.controlId);
    switch (entry.kind) {
    case SkinKind::Bitmap:
        return ui.ApplyBitmap(entry.section, entry.key, dynamic_cast<CPictureStatic*>(control));
    case SkinKind::Label:
        return ui.ApplyLabel(entry.section, entry.key, dynamic_cast<CSkinLabel*>(control));
    case SkinKind::Button:
        return ui.ApplyButton(entry.section, entry.key, dynamic_cast<CHoverButtonEx*>(control));
    }
    return FALSE;
}

void ApplySkinKeys(CUiSettings& ui, CWnd& window, SkinKeyTable table)
{
    ApplyFirstOfEachControl(ui, window, table, nullptr);
}

void ApplySkinKeys(CUiSettings& ui, CWnd& window, SkinKeyTable table, SkinKind kind)
{
    ApplyFirstOfEachControl(ui, window, table, &kind);
}
