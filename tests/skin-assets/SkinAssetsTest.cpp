// Checks the default skin as the program will find it beside the executable:
// every section and key the windows apply exists with the right control type
// and the properties that type needs, every picture file named exists and is
// a bitmap the program's loader reads, and the message file and sample files
// are in place.
#include "skin/SkinKeys.h"
#include "tests/skin-assets/SimpleIni.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace skintest {
namespace {

// The folder comes from the build as a macro; every file the tests open is looked up under it.
const std::string kRuntimeDir = FWU_RUNTIME_DIR;

enum class Kind { Bitmap, Static, Button };

// These spellings are compared with the .Type values in the file, with case, so they must match
// what the skin writes.
const char* TypeName(Kind kind) {
    switch (kind) {
        case Kind::Bitmap: return "Bitmap";
        case Kind::Static: return "Static";
        case Kind::Button: return "Button";
    }
    return "";
}

struct Control {
    std::string section;
    std::string key;
    Kind kind;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Control's namespace; it
// makes a failing row readable.
void PrintTo(const Control& c, std::ostream* out) { *out << c.section << " " << c.key << " (" << TypeName(c.kind) << ")"; }

// Every (section, key) that a window of the wizard applies, with its type:
// the windows' own tables (skin/keys), each pair once.
const std::vector<Control>& RequiredControls() {
    // Built on first use and then shared, so the references and iterators handed out stay valid
    // for the whole run.
    static const std::vector<Control> table = [] {
        std::vector<Control> t;
        std::set<std::pair<std::string, std::string>> seen;
        for (const SkinWindow& window : SkinWindows()) {
            for (const SkinKey& entry : window.keys) {
                // Two windows may apply the same control. A second entry would give two test rows
                // with the same name, so only the first is kept.
                if (!seen.insert({entry.section, entry.key}).second) continue;
                // A kind that is neither Bitmap nor Label counts as a button.
                Kind kind = entry.kind == SkinKind::Bitmap  ? Kind::Bitmap
                            : entry.kind == SkinKind::Label ? Kind::Static
                                                            : Kind::Button;
                t.push_back({entry.section, entry.key, kind});
            }
        }
        return t;
    }();
    return table;
}

// Property keys each type needs, and those it may have.
const std::vector<std::string>& NeededProperties(Kind kind) {
    // Spelled as in the skin file for the failure messages; the lookup itself ignores case. Each
    // name here also has to appear, in lower case, in KnownProperties, or a complete skin would
    // fail the check for unknown keys.
    static const std::vector<std::string> bitmap = {"Type", "FilePath"};
    static const std::vector<std::string> label = {"Type", "Position", "Size", "TextString"};
    static const std::vector<std::string> button = {"Type", "FilePath", "Position", "TextString", "ToolTip"};
    return kind == Kind::Bitmap ? bitmap : kind == Kind::Static ? label : button;
}

const std::set<std::string>& KnownProperties(Kind kind) {
    // Lower case throughout, because the caller folds the property name before looking it up; an
    // entry with a capital would match nothing.
    static const std::set<std::string> bitmap = {"type", "filepath", "position", "size"};
    static const std::set<std::string> label = {"type",     "position",   "size",        "textstring", "textcolor",
                                                "fontname", "fontsize",   "fontweight",  "transparent", "bkcolor"};
    static const std::set<std::string> button = {"type",       "filepath",   "position",     "textstring",
                                                 "fontname",   "fontsize",   "fontweight",   "activecolor",
                                                 "noactivecolor", "clickoffset", "tooltip"};
    return kind == Kind::Bitmap ? bitmap : kind == Kind::Static ? label : button;
}

// Strict "a,b": two decimal integers and nothing else.
std::optional<std::vector<long>> Integers(const std::string& value, size_t count) {
    // Splits at the commas and converts field by field. The wanted count is compared only at the
    // end, so the same code serves single numbers, pairs and colours.
    std::vector<long> numbers;
    size_t start = 0;
    while (true) {
        const size_t comma = value.find(',', start);
        const std::string field = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t used = 0;
        // stol throws on an empty field and on a number too large for long. "10," ends in an empty
        // field: start becomes 3, the length of the text, and substr returns an empty string.
        try {
            numbers.push_back(std::stol(field, &used));
        } catch (...) {
            return std::nullopt;
        }
        // stol stops at the first character it cannot use: for "12px" it consumes 2 of 4
        // characters, and the value is refused.
        if (used != field.size()) return std::nullopt;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (numbers.size() != count) return std::nullopt;
    return numbers;
}

// The skin file writes paths with backslashes; the tests open them with forward slashes, which
// work on every platform.
std::string Slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// A file that cannot be opened gives an empty vector, not an error, so callers must check the size
// before they index.
std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Lowest byte first. The top byte is widened to unsigned before the shift, since 0x80 << 24 does
// not fit an int. There is no bounds check here.
std::uint32_t U32(const std::vector<std::uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t U16(const std::vector<std::uint8_t>& b, size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }

struct BmpInfo {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Reads the headers the way the program's loader relies on them; reports
// every deviation as a test failure and returns the size when the file is sound.
std::optional<BmpInfo> CheckBmp(const std::string& path) {
    const std::vector<std::uint8_t> b = ReadAll(path);
    // Every header field read below ends before offset 54, so this check has to come before the
    // first U32 or U16.
    if (b.size() < 54) {
        ADD_FAILURE() << path << ": " << b.size() << " bytes, too short for the two headers";
        return std::nullopt;
    }
    bool ok = true;
    // Records a failure and goes on, so that one run lists everything wrong with a file; ok stays
    // false after the first failure.
    const auto expect = [&](bool condition, const std::string& what) {
        if (!condition) ADD_FAILURE() << path << ": " << what;
        ok = ok && condition;
    };
    expect(b[0] == 'B' && b[1] == 'M', "does not start with BM");
    expect(U32(b, 2) == b.size(), "file header size field differs from the file size");
    expect(U32(b, 14) == 40, "info header is not the 40-byte BITMAPINFOHEADER");
    // Width and height are signed in the header: a negative height marks rows stored top-down,
    // which would look like a huge positive number if read as unsigned.
    const auto width = static_cast<std::int32_t>(U32(b, 18));
    const auto height = static_cast<std::int32_t>(U32(b, 22));
    const std::uint16_t bits = U16(b, 28);
    expect(width > 0, "width is not positive");
    expect(height > 0, "height is not positive (rows must be bottom-up)");
    expect(U16(b, 26) == 1, "planes is not 1");
    expect(bits == 24 || bits == 32, "not 24 or 32 bits per pixel");
    expect(U32(b, 30) == 0, "compression is not BI_RGB");
    expect(U32(b, 46) == 0, "a colour table is declared; the loader would look for pixels after it");
    expect(U32(b, 10) == 54, "pixels do not follow the headers directly");
    // Past this point width and height are positive and bits is 24 or 32, which the unsigned
    // arithmetic below depends on.
    if (!ok) return std::nullopt;
    // Row length rounded up to four bytes: 50 pixels at 24 bits give (150 + 3) & ~3 = 152.
    // Computed in 64 bits so that a huge width cannot wrap around.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * (bits / 8) + 3) & ~3ull;
    // The size field matching the file does not prove that the rows fit; this compares the
    // declared picture with the bytes present.
    if (54 + stride * static_cast<std::uint64_t>(height) > b.size()) {
        ADD_FAILURE() << path << ": pixel rows run past the end of the file";
        return std::nullopt;
    }
    return BmpInfo{width, height};
}

// Loads both ini files once for each test suite instead of once for each test. The derived suites
// inherit the setup and use the same static pointers, so each suite loads its own copies and frees
// them at its end.
class SkinFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_english = new SimpleIni;
        s_englishLoaded = s_english->Load(kRuntimeDir + "/English.ini");
        s_messages = new SimpleIni;
        s_messagesLoaded = s_messages->Load(kRuntimeDir + "/MSG.ini");
    }
    static void TearDownTestSuite() {
        delete s_english;
        delete s_messages;
    }
    // A fatal failure here keeps the test body from running, so a missing file is reported as such
    // and not as a long list of missing keys.
    void SetUp() override {
        ASSERT_TRUE(s_englishLoaded) << "English.ini missing in " << kRuntimeDir;
        ASSERT_TRUE(s_messagesLoaded) << "MSG.ini missing in " << kRuntimeDir;
    }
    static const SimpleIni& English() { return *s_english; }
    static const SimpleIni& Messages() { return *s_messages; }

private:
    static inline SimpleIni* s_english = nullptr;
    static inline SimpleIni* s_messages = nullptr;
    static inline bool s_englishLoaded = false;
    static inline bool s_messagesLoaded = false;
};

// Joins the loaded files with one row of the control table; each test below runs once for every
// required control.
class RequiredControl : public SkinFiles, public ::testing::WithParamInterface<Control> {};

// The needed properties follow from the kind in the windows' table, not from the type written in
// the file. A wrong type is therefore reported and the other properties are still checked.
TEST_P(RequiredControl, HasItsTypeAndEveryPropertyItsTypeNeeds) {
    const Control& c = GetParam();
    const std::string& key = c.key;
    const auto type = English().Get(c.section, key + ".Type");
    ASSERT_TRUE(type.has_value()) << c.section << " " << key << ".Type is missing";
    // The program compares the type exactly, with case.
    EXPECT_EQ(*type, TypeName(c.kind)) << c.section << " " << key << ".Type";
    for (const std::string& property : NeededProperties(c.kind)) {
        const auto value = English().Get(c.section, key + "." + property);
        EXPECT_TRUE(value && !value->empty()) << c.section << " " << key << "." << property << " is missing or empty";
    }
}

TEST_P(RequiredControl, PlacesItselfWithTwoWholeNumbers) {
    const Control& c = GetParam();
    for (const char* property : {".Position", ".Size"}) {
        const auto value = English().Get(c.section, c.key + property);
        // An absent value is skipped here; whether it is required is the business of the test
        // above.
        if (!value) continue;
        const auto pair = Integers(*value, 2);
        // Must be fatal, because the next checks dereference the pair.
        ASSERT_TRUE(pair) << c.section << " " << c.key << property << " = \"" << *value << "\" is not x,y";
        // -1 would mean "leave it where the template put it".
        EXPECT_GE((*pair)[0], 0) << c.section << " " << c.key << property;
        EXPECT_GE((*pair)[1], 0) << c.section << " " << c.key << property;
    }
}

TEST_P(RequiredControl, ColoursAndFontsAreValid) {
    const Control& c = GetParam();
    for (const char* property : {".TextColor", ".BkColor", ".ActiveColor", ".NoActiveColor"}) {
        const auto value = English().Get(c.section, c.key + property);
        if (!value) continue;
        const auto rgb = Integers(*value, 3);
        ASSERT_TRUE(rgb) << c.section << " " << c.key << property << " = \"" << *value << "\" is not r,g,b";
        // Each colour component has to fit a byte, 0 to 255.
        for (long component : *rgb) EXPECT_TRUE(component >= 0 && component <= 255) << c.section << " " << c.key << property;
    }
    if (const auto name = English().Get(c.section, c.key + ".FontName")) {
        // The 32 bytes include the terminating zero, which leaves 31 for the name.
        EXPECT_LT(name->size(), 32u) << "a face name must fit the 32-byte LOGFONT field";
    }
    if (const auto size = English().Get(c.section, c.key + ".FontSize")) {
        // Either form is accepted: one number, or two separated by a comma.
        EXPECT_TRUE(Integers(*size, 1) || Integers(*size, 2)) << c.section << " " << c.key << ".FontSize = " << *size;
    }
}

// A suite of its own, so that it can be instantiated with just the controls that have a picture.
// It takes over the fixture of RequiredControl but not its tests.
class PictureControl : public RequiredControl {};

TEST_P(PictureControl, PictureIsABitmapTheLoaderReads) {
    const Control& c = GetParam();
    const auto path = English().Get(c.section, c.key + ".FilePath");
    ASSERT_TRUE(path);
    // Joined to the program's folder, so it must be relative, in the program's own separators.
    EXPECT_EQ(path->find('/'), std::string::npos) << *path << " should use backslashes";
    // A leading backslash or a colon would make the path start at a root or a drive instead of the
    // program's folder.
    EXPECT_TRUE(!path->empty() && (*path)[0] != '\\' && path->find(':') == std::string::npos) << *path << " is not relative";
    const auto info = CheckBmp(kRuntimeDir + "/" + Slashes(*path));
    ASSERT_TRUE(info);
    if (c.kind == Kind::Button) {
        // A strip 150 wide gives three cells of 50; 151 would leave one column over.
        EXPECT_EQ(info->width % 3, 0) << *path << " is " << info->width << " wide: three cells must share it evenly";
    }
    // Size is not among the known properties of a button, so in a valid skin this concerns
    // bitmaps.
    if (const auto size = English().Get(c.section, c.key + ".Size")) {
        const auto wh = Integers(*size, 2);
        ASSERT_TRUE(wh);
        // Drawn at its own size, the picture is copied pixel for pixel, not stretched.
        EXPECT_EQ(info->width, (*wh)[0]) << *path;
        EXPECT_EQ(info->height, (*wh)[1]) << *path;
    }
}

// Test names may hold only letters, digits and underscores, so anything else becomes an
// underscore. Two rows that differ only in such characters would get the same name, which
// GoogleTest rejects.
std::string RowName(const ::testing::TestParamInfo<Control>& info) {
    std::string name = info.param.section + "_" + info.param.key;
    std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return name;
}

std::vector<Control> ControlsWithPictures() {
    std::vector<Control> pictured;
    // Both iterators come from the same table because RequiredControls returns a reference; a copy
    // from each call would make the range invalid.
    std::copy_if(RequiredControls().begin(), RequiredControls().end(), std::back_inserter(pictured),
                 [](const Control& c) { return c.kind != Kind::Static; });
    return pictured;
}

INSTANTIATE_TEST_SUITE_P(EnglishIni, RequiredControl, ::testing::ValuesIn(RequiredControls()), RowName);
INSTANTIATE_TEST_SUITE_P(EnglishIni, PictureControl, ::testing::ValuesIn(ControlsWithPictures()), RowName);

// The Common section holds the values that controls fall back on, so each key must be there and
// not empty. The number beside a key says how many integers its value needs, such as 3 for a
// colour.
TEST_F(SkinFiles, CommonSectionGivesEveryDefault) {
    struct Row {
        const char* key;
        size_t numbers;  // 0: text
    };
    for (const Row& row : {Row{"TextColor", 3}, Row{"FontName", 0}, Row{"FontSize", 1}, Row{"FontWeight", 1},
                           Row{"Transparent", 1}, Row{"BkColor", 3}, Row{"ActiveColor", 3}, Row{"NoActiveColor", 3},
                           Row{"ClickOffset", 2}}) {
        const auto value = English().Get("Common", row.key);
        ASSERT_TRUE(value && !value->empty()) << "Common " << row.key << " is missing";
        if (row.numbers > 0) {
            EXPECT_TRUE(Integers(*value, row.numbers)) << "Common " << row.key << " = " << *value;
        }
    }
}

// The message is evaluated only when the check fails, so front() is not called on an empty list.
TEST_F(SkinFiles, NoKeyIsWrittenTwice) {
    // The reader takes the first of two equal keys; the second would be a silent no-op.
    EXPECT_TRUE(English().Duplicates().empty()) << "first duplicate: " << English().Duplicates().front();
}

// The reverse of the RequiredControl tests: those find keys that are missing, this one finds keys
// that nothing uses, such as a misspelt control or property name.
TEST_F(SkinFiles, EveryKeyBelongsToAControlTheWindowsApply) {
    std::map<std::string, Kind> known;
    // Section and key are folded and joined, as in "control/next", so the lookup below ignores
    // case just as the reader does.
    for (const Control& c : RequiredControls()) known[Fold(c.section) + "/" + Fold(c.key)] = c.kind;
    for (const std::string& section : English().Sections()) {
        // Keys in Common have no control part, so the split at the dot would not work for them.
        if (Fold(section) == "common") continue;
        for (const std::string& key : English().Keys(section)) {
            // Splits at the last dot: "Next.FilePath" becomes control "Next" and property
            // "FilePath", and a control key may itself contain dots.
            const auto dot = key.rfind('.');
            ASSERT_NE(dot, std::string::npos) << section << " " << key << " has no property part";
            const auto control = known.find(Fold(section) + "/" + Fold(key.substr(0, dot)));
            // Fatal, because the next line dereferences the iterator.
            ASSERT_NE(control, known.end()) << section << " " << key << ": no window applies this control key";
            EXPECT_TRUE(KnownProperties(control->second).count(Fold(key.substr(dot + 1))))
                << section << " " << key << ": the program does not read this property for a " << TypeName(control->second);
        }
    }
}

TEST_F(SkinFiles, MessageFileHasEveryText) {
    for (const char* key : {"FillIP", "FW_FileName", "Retry", "Connection"}) {
        const auto value = Messages().Get("MSG", key);
        EXPECT_TRUE(value && !value->empty()) << "MSG " << key << " is missing or empty";
    }
}

// The name is looked up first and then opened under the runtime folder, so this fails both for a
// missing key and for a missing file.
TEST_F(SkinFiles, FirmwareNamedByTheMessageFileExists) {
    const auto name = Messages().Get("MSG", "FW_FileName");
    ASSERT_TRUE(name);
    // Taken against the current folder, which for the tests is the program's folder.
    const std::vector<std::uint8_t> image = ReadAll(kRuntimeDir + "/" + Slashes(*name));
    // Fatal also because the comparison below reads the first eight bytes, which a short or
    // missing file would not have.
    ASSERT_GE(image.size(), 64u * 1024) << *name << " is missing or too small to show a progress bar";
    EXPECT_EQ(std::string(image.begin(), image.begin() + 8), "BRVNFW01");
}

// Each pack is itself an INI file, so the same small reader is used, with a new object per
// language to keep their keys apart.
TEST_F(SkinFiles, LanguagePackForEveryLanguageExists) {
    for (const char* code : {"EN", "FR", "DE"}) {
        const std::string path = kRuntimeDir + "/Firmware/Brevane_" + code + ".lang";
        SimpleIni pack;
        ASSERT_TRUE(pack.Load(path)) << path << " is missing";
        // A missing Code becomes an empty string and fails the comparison, with no separate check.
        EXPECT_EQ(pack.Get("LanguagePack", "Code").value_or(""), code) << path;
        EXPECT_FALSE(pack.Keys("Strings").empty()) << path << " holds no strings";
    }
}

}  // namespace
}  // namespace skintest
