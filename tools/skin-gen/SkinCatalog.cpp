#include "tools/skin-gen/SkinCatalog.h"

#include "tools/skin-gen/AppIcons.h"
#include "tools/skin-gen/ButtonPictures.h"
#include "tools/skin-gen/PagePictures.h"
#include "tools/skin-gen/PopupFrames.h"

namespace skingen {

const std::vector<SkinPicture>& SkinPictures() {
    static const std::vector<SkinPicture> pictures = [] {
        std::vector<SkinPicture> list = {
            {"main_background.bmp", BmpDepth::Rgb24, PaintMainBackground},
            {"main_background_plain.bmp", BmpDepth::Rgb24, PaintMainBackgroundPlain},
            {"page_language.bmp", BmpDepth::Rgb24, PaintLanguagePage},
            {"page_fwinfo.bmp", BmpDepth::Rgb24, PaintFirmwareInfoPage},
            {"page_login.bmp", BmpDepth::Rgb24, PaintLoginPage},
            {"page_verify.bmp", BmpDepth::Rgb24, PaintVerifyPage},
            {"page_upload.bmp", BmpDepth::Rgb24, PaintUploadPage},
            {"page_langpack.bmp", BmpDepth::Rgb24, PaintLanguagePackPage},
            {"page_exit.bmp", BmpDepth::Rgb24, PaintExitPage},
            {"button_primary.bmp", BmpDepth::Rgb24, [] { return PaintButton(ButtonStyle::Primary); }},
            {"button_secondary.bmp", BmpDepth::Rgb24, [] { return PaintButton(ButtonStyle::Secondary); }},
            {"button_upgrade.bmp", BmpDepth::Rgb24, [] { return PaintButton(ButtonStyle::Upgrade); }},
            {"icon128.bmp", BmpDepth::Argb32, [] { return PaintAppIcon(32); }},
            {"icon128_48.bmp", BmpDepth::Argb32, [] { return PaintAppIcon(48); }},
            {"icon128_16.bmp", BmpDepth::Argb32, [] { return PaintAppIcon(16); }},
        };
        for (int frame = 0; frame < kPopupFrames; ++frame)
            list.push_back({QStringLiteral("busy_%1.bmp").arg(frame + 1), BmpDepth::Rgb24, [frame] { return PaintPopupFrame(frame); }});
        return list;
    }();
    return pictures;
}

}  // namespace skingen
