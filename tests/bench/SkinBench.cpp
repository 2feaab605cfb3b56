// The skin's two costs that users feel: decoding a page background when a
// page is first shown, and repainting a whole page of background and labels.
#include "skin/CPictureStatic.h"
#include "skin/CSkinLabel.h"
#include "skin/CUiSettings.h"

#include "platform/kernel/Paths.h"
#include "platform/testing/Testing.h"
#include "platform/user/WindowHooks.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A folder with English.ini and a 640 x 480 24-bit background, posing as the
// executable's directory.
class BenchSkin {
public:
    BenchSkin()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "skin-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_dir = pattern;
        WriteBackground();
        WriteSettings();
        platform::SetModuleFileNameForTesting(platform::ToProgramPath(m_dir + "/bench.exe").c_str());
    }
    ~BenchSkin()
    {
        platform::SetModuleFileNameForTesting(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    std::string BackgroundPath() const { return platform::ToProgramPath(m_dir + "/page.bmp"); }

private:
    void WriteBackground() const
    {
        const int width = 640, height = 480, stride = width * 3;
        std::vector<std::uint8_t> file(54 + static_cast<std::size_t>(stride) * height, 0);
        auto put32 = [&](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        };
        file[0] = 'B';
        file[1] = 'M';
        put32(2, static_cast<std::uint32_t>(file.size()));
        put32(10, 54);
        put32(14, 40);
        put32(18, width);
        put32(22, height);
        file[26] = 1;
        file[28] = 24;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::size_t at = 54 + static_cast<std::size_t>(y) * stride + 3 * static_cast<std::size_t>(x);
                file[at] = static_cast<std::uint8_t>(x);
                file[at + 1] = static_cast<std::uint8_t>(y);
                file[at + 2] = static_cast<std::uint8_t>(x ^ y);
            }
        std::ofstream(m_dir + "/page.bmp", std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                                     static_cast<std::streamsize>(file.size()));
    }

    // Twelve labels as a page lays them out: most over the picture, a few opaque.
    void WriteSettings() const
    {
        std::string ini = "[Common]\r\nFontName=Arial\r\nFontSize=10\r\n[Page]\r\n"
                          "Background.Type=Bitmap\r\nBackground.FilePath=page.bmp\r\n"
                          "Background.Position=0,0\r\nBackground.Size=638,345\r\n";
        for (int i = 1; i <= 12; ++i) {
            std::string key = "Label" + std::to_string(i);
            ini += key + ".Type=Static\r\n";
            ini += key + ".Position=" + std::to_string(20 + (i % 2) * 300) + "," + std::to_string(20 + i * 24) + "\r\n";
            ini += key + ".Size=280,20\r\n";
            ini += key + ".TextString=Label number " + std::to_string(i) + " of the page\r\n";
            if (i % 3 == 0)
                ini += key + ".Transparent=0\r\n" + key + ".BkColor=20,40,90\r\n";
        }
        std::ofstream(m_dir + "/English.ini", std::ios::binary) << ini;
    }

    std::string m_dir;
};

constexpr UINT kPageTemplateId = 4700;

// A page-sized window: 425 x 230 dialog units are 638 x 345 pixels.
class BenchPage : public CDialog {
public:
    BenchPage() : CDialog(kPageTemplateId)
    {
        static std::vector<DialogItemTemplate> items = [] {
            std::vector<DialogItemTemplate> list{{"Static", "", 1015, WS_VISIBLE | SS_LEFT, 0, 0, 0, 425, 230}};
            for (int i = 0; i < 12; ++i)
                list.push_back({"Static", "", 1100 + i, WS_VISIBLE | SS_LEFT, 0, 0, 0, 20, 8});
            return list;
        }();
        static const DialogTemplate page = {kPageTemplateId, WS_POPUP | DS_SETFONT, 0, 0, 0, 425, 230, "Page",
                                            "Arial", 8, items.data(), static_cast<int>(items.size())};
        platform::RegisterDialogTemplate(page);
    }

    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, 1015, m_background);
        for (int i = 0; i < 12; ++i)
            DDX_Control(pDX, 1100 + i, m_labels[i]);
    }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        CUiSettings settings;
        settings.SetSettingsFile("English.ini");
        settings.LoadCommon();
        settings.ApplyBitmap("Page", "Background", &m_background);
        for (int i = 0; i < 12; ++i)
            settings.ApplyLabel("Page", ("Label" + std::to_string(i + 1)).c_str(), &m_labels[i]);
        return TRUE;
    }

    CPictureStatic m_background;
    CSkinLabel m_labels[12];
};

// The page must show its picture and its opaque labels, or the figures mean nothing.
bool PageLooksSkinned(const BenchPage& page)
{
    QImage image = platform::testing::Grab(page.m_hWnd);
    if (const char* keep = std::getenv("SKIN_BENCH_SNAPSHOT"))
        image.save(keep);
    QRgb opaqueLabel = image.pixel(322, 20 + 3 * 24 + 18); // Label3's bottom right corner
    return image.width() == 638 && image.height() == 345 && image.pixel(200, 300) != qRgb(240, 240, 240) &&
           opaqueLabel == qRgb(20, 40, 90);
}

void DecodeBackground(benchmark::State& state)
{
    BenchSkin skin;
    CPictureStatic picture;
    const CString path = skin.BackgroundPath().c_str();
    for (auto _ : state)
        benchmark::DoNotOptimize(picture.LoadFromFile(path));
    state.SetLabel("640x480 24-bit file to a screen bitmap");
}
BENCHMARK(DecodeBackground)->Unit(benchmark::kMillisecond);

void GrabPage(benchmark::State& state)
{
    BenchSkin skin;
    BenchPage page;
    page.Create(kPageTemplateId, nullptr);
    page.ShowWindow(SW_SHOW);
    if (!PageLooksSkinned(page))
        state.SkipWithError("the page did not paint its skin");
    for (auto _ : state) {
        QImage image = platform::testing::Grab(page.m_hWnd);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel("638x345: background and 12 labels, rendered offscreen");
    page.DestroyWindow();
}
BENCHMARK(GrabPage)->Unit(benchmark::kMillisecond);

void UpdatePage(benchmark::State& state)
{
    BenchSkin skin;
    BenchPage page;
    page.Create(kPageTemplateId, nullptr);
    page.ShowWindow(SW_SHOW);
    platform::testing::ProcessEventsFor(50);
    for (auto _ : state) {
        page.InvalidateRect(nullptr, TRUE);
        page.UpdateWindow();
    }
    state.SetLabel("638x345: invalidate all, UpdateWindow");
    page.DestroyWindow();
}
BENCHMARK(UpdatePage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::StartApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
