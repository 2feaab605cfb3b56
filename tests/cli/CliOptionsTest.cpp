// The command line, the password sources, the JSON text and the progress
// lines of fwupgrade-cli, without any network.
#include "cli/CliOptions.h"
#include "cli/JsonText.h"
#include "cli/PasswordSource.h"
#include "cli/ProgressMeter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// One command line that must parse. The words are the arguments after the program name, so the
// command is the first of them. A null check means the row has nothing to prove beyond the
// command. The check is a plain function pointer, so the lambdas in the table cannot capture
// anything.
struct GoodRow {
  const char* name;
  std::vector<std::string> words;
  CliCommand command;
  void (*check)(const CliOptions&);
};

class AcceptedWords : public ::testing::TestWithParam<GoodRow> {};

TEST_P(AcceptedWords, ParseIntoTheOptions) {
  CliParseResult parsed = ParseCliArguments(GetParam().words);
  // An empty error is how the parser reports success. This has to be an ASSERT: several checks
  // dereference timeoutSeconds, which may hold nothing after a failed parse.
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.command, GetParam().command);
  if (GetParam().check) GetParam().check(parsed.options);
}

// The row name becomes the last part of the test name, so googletest needs it unique in the table
// and made of letters, digits or underscores. The values sit at the edges of the rules where they
// can: 3600 is the longest timeout taken here, while the refused table has 3600.5.
INSTANTIATE_TEST_SUITE_P(
    Cli, AcceptedWords,
    ::testing::Values(
        GoodRow{"Nothing", {}, CliCommand::Help, nullptr},
        GoodRow{"DiscoverDefaults", {"discover"}, CliCommand::Discover,
                [](const CliOptions& o) {
                  // Without --timeout the field stays empty instead of holding a default number,
                  // so a reader must test it before use. The pack delay differs: it is a plain
                  // number that starts at 20.
                  EXPECT_FALSE(o.timeoutSeconds);
                  EXPECT_FALSE(o.json);
                }},
        GoodRow{"DiscoverTimeoutBothForms", {"discover", "--timeout=2.5", "--json"}, CliCommand::Discover,
                [](const CliOptions& o) {
                  EXPECT_DOUBLE_EQ(*o.timeoutSeconds, 2.5);
                  EXPECT_TRUE(o.json);
                }},
        GoodRow{"UpgradeDefaults", {"upgrade", "--image", "fw.bin"}, CliCommand::Upgrade,
                [](const CliOptions& o) {
                  EXPECT_EQ(o.imagePath, "fw.bin");
                  EXPECT_EQ(o.userName, "admin");
                  // The default language index is 1, not 0; later rows show FR giving 2 and DE
                  // giving 3. Code that uses the index for an array from 0 has to allow for that.
                  EXPECT_EQ(o.languageIndex, 1);
                  // An empty address stands for no --router on the command line; the parser does
                  // not fill one in.
                  EXPECT_EQ(o.routerAddress, "");
                  EXPECT_DOUBLE_EQ(o.packDelaySeconds, 20);
                }},
        GoodRow{"UpgradeEverything",
                {"upgrade", "--image=fw.bin", "--router", "198.51.100.1", "--user", "root", "--language", "DE",
                 "--language-pack", "de.lang", "--password-file", "pw", "--pack-delay", "0", "--timeout", "3"},
                CliCommand::Upgrade,
                [](const CliOptions& o) {
                  EXPECT_EQ(o.routerAddress, "198.51.100.1");
                  EXPECT_EQ(o.userName, "root");
                  EXPECT_EQ(o.languageIndex, 3);
                  EXPECT_EQ(o.languagePackPath, "de.lang");
                  EXPECT_EQ(o.passwordFile, "pw");
                  // Zero is a legal pack delay, and since the default is 20 this also proves that
                  // the given value was stored. The same 0 is refused for --timeout.
                  EXPECT_DOUBLE_EQ(o.packDelaySeconds, 0);
                }},
        GoodRow{"FrenchWithoutPack", {"upgrade", "--image", "f", "--language", "fr", "--no-language-pack"},
                CliCommand::Upgrade,
                [](const CliOptions& o) {
                  // The language is given here in small letters and in the row above in capitals,
                  // so both spellings must keep working.
                  EXPECT_EQ(o.languageIndex, 2);
                  EXPECT_TRUE(o.noLanguagePack);
                }},
        GoodRow{"CommandHelp", {"upgrade", "--help"}, CliCommand::Help,
                [](const CliOptions& o) { EXPECT_EQ(o.helpFor, CliCommand::Upgrade); }},
        GoodRow{"Version", {"--version"}, CliCommand::Version, nullptr},
        GoodRow{"VersionShort", {"-V"}, CliCommand::Version, nullptr},
        GoodRow{"VersionAfterCommand", {"discover", "--version"}, CliCommand::Version, nullptr},
        GoodRow{"QuietShort", {"discover", "-q"}, CliCommand::Discover,
                [](const CliOptions& o) { EXPECT_EQ(o.verbosity, CliVerbosity::Quiet); }},
        GoodRow{"VerboseLong", {"upgrade", "--image", "f", "--verbose"}, CliCommand::Upgrade,
                [](const CliOptions& o) { EXPECT_EQ(o.verbosity, CliVerbosity::Verbose); }},
        GoodRow{"NormalByDefault", {"discover"}, CliCommand::Discover,
                [](const CliOptions& o) { EXPECT_EQ(o.verbosity, CliVerbosity::Normal); }},
        GoodRow{"DiscoverFirst", {"discover", "--first", "--timeout", "30"}, CliCommand::Discover,
                [](const CliOptions& o) {
                  EXPECT_TRUE(o.first);
                  EXPECT_DOUBLE_EQ(*o.timeoutSeconds, 30);
                }},
        GoodRow{"DoubleDashEndsOptions", {"discover", "--json", "--"}, CliCommand::Discover,
                [](const CliOptions& o) { EXPECT_TRUE(o.json); }},
        // A value may start with a hyphen: it is the option's, not an option.
        GoodRow{"ImageNamedLikeAnOption", {"upgrade", "--image", "-fw.bin"}, CliCommand::Upgrade,
                [](const CliOptions& o) { EXPECT_EQ(o.imagePath, "-fw.bin"); }},
        GoodRow{"AddressZerosAlone", {"upgrade", "--image", "f", "--router", "10.0.0.255"}, CliCommand::Upgrade,
                [](const CliOptions& o) { EXPECT_EQ(o.routerAddress, "10.0.0.255"); }},
        GoodRow{"AddressAllZero", {"upgrade", "--image", "f", "--router", "0.0.0.0"}, CliCommand::Upgrade, nullptr},
        GoodRow{"PackDelayDecimal", {"upgrade", "--image", "f", "--pack-delay=0.25"}, CliCommand::Upgrade,
                [](const CliOptions& o) { EXPECT_DOUBLE_EQ(o.packDelaySeconds, 0.25); }},
        GoodRow{"TimeoutLongest", {"discover", "--timeout", "3600"}, CliCommand::Discover,
                [](const CliOptions& o) { EXPECT_DOUBLE_EQ(*o.timeoutSeconds, 3600); }}),
    [](const auto& info) { return std::string(info.param.name); });

// One command line that must be refused. The message is a piece of the expected error, not the
// whole of it, so a row can pin just the part it is about: "not 1e2" proves that the wrong word is
// repeated, "--timeout wants" only that the right option is blamed.
struct BadRow {
  const char* name;
  std::vector<std::string> words;
  const char* message;
};

class RefusedWords : public ::testing::TestWithParam<BadRow> {};

// A plain wrong word is named; one with other bytes (a password typed in
// the wrong place, say) never comes back.
TEST_P(RefusedWords, SayWhatIsWrongAndNameThePlainWord) {
  CliParseResult parsed = ParseCliArguments(GetParam().words);
  EXPECT_NE(parsed.error.find(GetParam().message), std::string::npos) << parsed.error;
  // This runs for the whole table, so a new row can put hunter$2 in any position and the leak
  // check comes with it. For --frob=hunter$2 the error may name --frob but has to drop what
  // follows the equals sign.
  EXPECT_EQ(parsed.error.find("hunter$2"), std::string::npos) << parsed.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, RefusedWords,
    ::testing::Values(
        BadRow{"UnknownCommandNamed", {"disocver"}, "unknown command disocver: discover or upgrade"},
        BadRow{"OddCommandNotShown", {"hunter$2"}, "unknown command (not shown)"},
        BadRow{"OptionFirst", {"--json"}, "a command comes first: discover or upgrade, not --json"},
        BadRow{"PasswordOption", {"upgrade", "--image", "f", "--password", "hunter$2"}, "--password is not accepted"},
        BadRow{"PasswordInline", {"upgrade", "--password=hunter$2"}, "--password is not accepted"},
        BadRow{"UnknownOption", {"discover", "--frob=hunter$2"}, "unknown option --frob for discover"},
        BadRow{"OddOptionNotShown", {"discover", "--\x01hunter$2"}, "unknown option (not shown) for discover"},
        BadRow{"UpgradeOptionOnDiscover", {"discover", "--image", "f"}, "unknown option --image"},
        BadRow{"FirstOnUpgrade", {"upgrade", "--image", "f", "--first"}, "unknown option --first for upgrade"},
        BadRow{"StrayWordNamed", {"discover", "fw.bin"}, "unexpected word fw.bin for discover"},
        BadRow{"OddStrayWordNotShown", {"discover", "hunter$2"}, "unexpected word (not shown)"},
        BadRow{"WordAfterDoubleDash", {"discover", "--", "--json"}, "unexpected word --json for discover"},
        BadRow{"ZeroTimeout", {"discover", "--timeout", "0"}, "--timeout wants whole or decimal seconds"},
        BadRow{"WordTimeout", {"discover", "--timeout", "hunter$2"}, "--timeout wants"},
        BadRow{"ExponentTimeout", {"discover", "--timeout", "1e2"}, "not 1e2"},
        BadRow{"HexTimeout", {"discover", "--timeout", "0x10"}, "not 0x10"},
        BadRow{"InfiniteTimeout", {"discover", "--timeout", "inf"}, "not inf"},
        BadRow{"SignedTimeout", {"discover", "--timeout=+5"}, "--timeout wants"},
        BadRow{"BlankInTimeout", {"discover", "--timeout", " 5"}, "--timeout wants"},
        BadRow{"HalfDecimalTimeout", {"discover", "--timeout", "5."}, "not 5."},
        BadRow{"LongTimeout", {"discover", "--timeout", "3600.5"}, "at most 3600"},
        BadRow{"ExponentPackDelay", {"upgrade", "--image", "f", "--pack-delay", "2e1"}, "--pack-delay wants"},
        BadRow{"MissingValue", {"discover", "--timeout"}, "--timeout wants a value"},
        BadRow{"FlagWithValue", {"discover", "--json=hunter$2"}, "--json takes no value"},
        BadRow{"NoImage", {"upgrade"}, "upgrade needs --image FILE"},
        BadRow{"BadAddress", {"upgrade", "--image", "f", "--router", "198.51.100.256"}, "not 198.51.100.256"},
        BadRow{"ShortAddress", {"upgrade", "--image", "f", "--router", "198.51.100"}, "--router wants"},
        BadRow{"LeadingZeros", {"upgrade", "--image", "f", "--router", "198.051.100.001"},
               "without leading zeros (such as 192.0.2.1), not 198.051.100.001"},
        BadRow{"FiveParts", {"upgrade", "--image", "f", "--router", "1.2.3.4.5"}, "--router wants"},
        BadRow{"EmptyPart", {"upgrade", "--image", "f", "--router", "1..3.4"}, "--router wants"},
        BadRow{"SignedPart", {"upgrade", "--image", "f", "--router", "1.+2.3.4"}, "--router wants"},
        BadRow{"HostName", {"upgrade", "--image", "f", "--router", "router.local"}, "--router wants"},
        BadRow{"BadLanguage", {"upgrade", "--image", "f", "--language", "IT"}, "--language wants EN, FR or DE, not IT"},
        BadRow{"PackAndNoPack", {"upgrade", "--image", "f", "--language-pack", "p", "--no-language-pack"},
               "exclude each other"},
        BadRow{"RouterTwice", {"upgrade", "--image", "f", "--router", "198.51.100.1", "--router", "198.51.100.9"},
               "--router is given twice"},
        BadRow{"ImageTwiceInBothForms", {"upgrade", "--image=a", "--image", "b"}, "--image is given twice"},
        BadRow{"FlagTwice", {"discover", "--json", "--json"}, "--json is given twice"},
        BadRow{"ShortAndLongTwice", {"discover", "-q", "--quiet"}, "--quiet is given twice"},
        BadRow{"QuietAndVerbose", {"discover", "-q", "-v"}, "--quiet and --verbose exclude each other"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliUsage, NamesEveryOptionOfItsCommand) {
  // Besides option names the list holds pieces of help text, such as the password variable, so
  // rewording the help can fail this test with no option changed.
  for (const char* option : {"--image", "--router", "--user", "--language", "--language-pack", "--no-language-pack",
                             "--password-file", "--timeout", "--pack-delay", "--json", "-q, --quiet",
                             "-v, --verbose", "FWUPGRADE_PASSWORD", "4 the firmware was uploaded", "130"})
    EXPECT_NE(CliUsage(CliCommand::Upgrade).find(option), std::string::npos) << option;
  for (const char* option : {"--timeout", "--first", "--json", "-q, --quiet", "-v, --verbose"})
    EXPECT_NE(CliUsage(CliCommand::Discover).find(option), std::string::npos) << option;
  // The file comes before the variable, as the program takes them.
  const std::string upgrade = CliUsage(CliCommand::Upgrade);
  // If the first phrase is missing, find gives npos, the largest size_t, and the comparison fails
  // as it should. A missing variable name would pass here, but the loop above has already looked
  // for it.
  EXPECT_LT(upgrade.find("--password-file, else"), upgrade.find("FWUPGRADE_PASSWORD")) << upgrade;
  // The version is spelled out with its line end, so raising the program's version means changing
  // this line too.
  EXPECT_EQ(CliVersionText(), "fwupgrade-cli 1.0.0\n");
}

// Collects the long options named in a text, without repeats and in sorted order. The text is
// taken by value because the hyphens are rewritten in place before the search.
std::set<std::string> LongOptionsIn(std::string text) {
  // The manual page writes a hyphen as \-.
  for (size_t at; (at = text.find("\\-")) != std::string::npos;) text.replace(at, 2, "-");
  std::set<std::string> options;
  // The second group is the option; the first is the start of the text or one character that is
  // neither a hyphen nor a small letter. So "[--image=FILE]" gives --image, a lone "--" gives
  // nothing, and "a--b" is not taken for an option. The last character must be a letter, which
  // leaves out a trailing hyphen.
  std::regex option("(^|[^-a-z])(--[a-z][a-z-]*[a-z])");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    options.insert((*it)[2]);
  return options;
}

// Reads a file of the source tree, found through FWU_SOURCE_DIR or else from the current
// directory. A file that cannot be opened gives an empty string and no error; the callers rely on
// that to tell whether a page exists.
std::string SourceFile(const std::string& path) {
  const char* root = std::getenv("FWU_SOURCE_DIR");
  std::ifstream in(std::string(root ? root : ".") + "/" + path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every option the help texts name is in the manual page, and the other way
// round: the two are written by hand and drift apart otherwise.
TEST(CliUsage, HelpAndManualPageNameTheSameOptions) {
  std::string manual = SourceFile("cli/fwupgrade-cli.1");
  // Without this stop, a wrong source directory would show up as a long list of differing options
  // instead of an unreadable page.
  ASSERT_FALSE(manual.empty());
  std::set<std::string> inHelp;
  // The empty optional asks for the help text without a command. The other entries are wrapped in
  // std::optional as well because a braced list in a for loop needs one common type.
  for (auto command : {std::optional<CliCommand>{}, std::optional{CliCommand::Discover},
                       std::optional{CliCommand::Upgrade}})
    for (const std::string& o : LongOptionsIn(CliUsage(command))) inHelp.insert(o);
  // These two are put in by hand so that the comparison does not depend on which help text
  // mentions them; a set takes a repeated entry without harm.
  inHelp.insert({"--help", "--version"});
  // The program's own options: those of the synopsis and the options list
  // (the firewall section quotes other programs' options).
  auto section = [&](const std::string& name) {
    // A section runs from its heading to the next one. The second search starts one character
    // later so that it moves past this heading. For the last section end is npos, and substr then
    // simply stops at the end of the page.
    size_t start = manual.find(".SH " + name);
    size_t end = manual.find("\n.SH ", start + 1);
    return start == std::string::npos ? std::string() : manual.substr(start, end - start);
  };
  std::set<std::string> inManual = LongOptionsIn(section("SYNOPSIS") + section("OPTIONS"));
  EXPECT_EQ(inHelp, inManual);
  // The page is searched in its raw form here, since LongOptionsIn changed only its own copy, so
  // the hyphens must be written as \- to match.
  for (const char* shortForm : {"\\-q", "\\-v", "\\-V", "\\-h"})
    EXPECT_NE(manual.find(shortForm), std::string::npos) << shortForm;
}

// The pages SEE ALSO names are pages this project installs.
TEST(CliUsage, SeeAlsoNamesPagesThatExist) {
  std::string manual = SourceFile("cli/fwupgrade-cli.1");
  size_t start = manual.find(".SH SEE ALSO");
  ASSERT_NE(start, std::string::npos);
  std::string seeAlso = manual.substr(start);
  // Only references written as .BR name (1) are picked up; pages of other manual sections are
  // passed over.
  std::regex page("\\.BR ([a-z-]+) \\(1\\)");
  int named = 0;
  for (auto it = std::sregex_iterator(seeAlso.begin(), seeAlso.end(), page); it != std::sregex_iterator(); ++it) {
    std::string name = (*it)[1];
    ++named;
    // A page counts as existing if it is either a finished page under cli or a template ending in
    // .1.in under packaging. SourceFile gives empty text for whichever is absent.
    EXPECT_TRUE(!SourceFile("cli/" + name + ".1").empty() || !SourceFile("packaging/" + name + ".1.in").empty())
        << name << "(1) is not a page of this project";
  }
  // Without this the test would pass with nothing checked if the page's markup changed and the
  // pattern no longer matched.
  EXPECT_GT(named, 0);
}

// Gives the password tests one temporary file and a clean environment. The variable belongs to the
// whole process, so it is cleared before a test, in case the shell had set it, and again
// afterwards, so that no value reaches the next test.
class PasswordFileTest : public ::testing::Test {
 protected:
  void SetUp() override { unsetenv(kPasswordVariable); }
  void TearDown() override {
    unsetenv(kPasswordVariable);
    std::remove(m_path.c_str());
  }
  // Returns the path so that the call can stand inside ObtainPassword. The stream is a temporary
  // that closes at the end of its statement, so the bytes are written out before the path is
  // returned.
  std::string WriteFile(const std::string& bytes) {
    std::ofstream(m_path, std::ios::binary) << bytes;
    return m_path;
  }
  std::string m_path = ::testing::TempDir() + "fwu-cli-password";
};

TEST_F(PasswordFileTest, TakesTheFirstLineWithoutItsEnd) {
  // The three endings are a line feed, a carriage return with line feed, and none at all. A
  // carriage return left on the password would make it seven characters long instead of six.
  for (const char* bytes : {"s3cret\n", "s3cret\r\nsecond line\n", "s3cret"}) {
    PasswordResult result = ObtainPassword(WriteFile(bytes));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.password, "s3cret");
  }
}

TEST_F(PasswordFileTest, FileComesBeforeTheEnvironment) {
  setenv(kPasswordVariable, "from-env", 1);
  EXPECT_EQ(ObtainPassword(WriteFile("from-file\n")).password, "from-file");
  // An empty path means that no password file was named, which is what lets the variable count.
  EXPECT_EQ(ObtainPassword("").password, "from-env");
  // A variable that is set but empty is an answer: the password is empty and the result is ok. An
  // empty first line in a file is an error instead, as EmptyFirstLineIsAnError shows.
  setenv(kPasswordVariable, "", 1);
  PasswordResult empty = ObtainPassword("");
  EXPECT_TRUE(empty.ok);
  EXPECT_EQ(empty.password, "");
}

TEST_F(PasswordFileTest, MissingFileIsAnErrorThatSaysWhy) {
  PasswordResult result = ObtainPassword(m_path + "-missing");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("cannot read the password file " + m_path + "-missing: No such file or directory"),
            std::string::npos)
      << result.error;
  // On Linux a directory can be opened for reading and only the read fails, so checking the open
  // alone would miss this case and lose the reason.
  PasswordResult folder = ObtainPassword(::testing::TempDir());
  EXPECT_NE(folder.error.find(": Is a directory"), std::string::npos) << folder.error;
}

TEST_F(PasswordFileTest, EmptyFirstLineIsAnError) {
  // The last row shows that the second line is no substitute for an empty first one, and that a
  // lone carriage return does not count as a password.
  for (const char* bytes : {"", "\n", "\r\nsecond\n"}) {
    PasswordResult result = ObtainPassword(WriteFile(bytes));
    EXPECT_FALSE(result.ok) << bytes;
    EXPECT_NE(result.error.find("has no password on its first line"), std::string::npos) << result.error;
  }
}

TEST_F(PasswordFileTest, WarnsWhenOthersCanReadIt) {
  struct Row {
    mode_t mode;
    bool warned;
  };
  // Read permission for the group (040) or for others (004) is enough for the warning. The rows
  // must keep writing the same bytes: after 0400 an ordinary user cannot reopen the file for
  // writing, so the next row uses the content already there.
  for (Row row : {Row{0600, false}, Row{0400, false}, Row{0640, true}, Row{0604, true}, Row{0644, true}}) {
    std::string path = WriteFile("s3cret\n");
    // The mode is set by chmod because the mode of a newly created file would depend on the umask.
    ASSERT_EQ(chmod(path.c_str(), row.mode), 0);
    PasswordResult result = ObtainPassword(path);
    // The warning does not refuse the file: the password is still returned, and it must not appear
    // in the warning's text.
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.password, "s3cret");
    EXPECT_EQ(!result.warning.empty(), row.warned) << std::oct << row.mode << " " << result.warning;
    if (row.warned) {
      EXPECT_NE(result.warning.find("can be read by others"), std::string::npos) << result.warning;
    }
    EXPECT_EQ(result.warning.find("s3cret"), std::string::npos);
  }
}

TEST(JsonText, EscapesQuotesAndControlsAndKeepsUtf8) {
  EXPECT_EQ(JsonQuote("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(JsonQuote(std::string("\n\x01\x7f", 3)), "\"\\u000a\\u0001\\u007f\"");
  // UTF-8 as it is: "fw-é" stays "fw-é", never "fw-Ã©".
  EXPECT_EQ(JsonQuote("fw-\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xa6"), "\"fw-\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xa6\"");
  JsonObject object;
  // Members appear in the order they were added. AddRaw puts its text in without quotes, so the
  // caller has to pass something that is already JSON, such as [1].
  object.Add("s", "x").Add("n", std::int64_t{-3}).Add("b", true).AddNull("z").AddRaw("a", "[1]");
  // A null string pointer is written as null, the same as AddNull, and the key is kept.
  object.Add("missing", static_cast<const char*>(nullptr));
  EXPECT_EQ(object.Text(), "{\"s\":\"x\",\"n\":-3,\"b\":true,\"z\":null,\"a\":[1],\"missing\":null}");
}

// Bytes that are no UTF-8 character become the visible text \xNN, and the
// output stays UTF-8.
TEST(JsonText, BytesThatAreNotUtf8BecomeVisibleEscapes) {
  struct Row {
    std::string bytes;
    const char* json;
  };
  // The backslash of the visible escape is itself escaped for JSON: byte e9 is written as \\xe9,
  // which a JSON reader turns back into the four characters \xe9. A bad sequence is escaped byte
  // by byte, so c0 af gives two escapes. In the last row ff is escaped and the valid character
  // after it is kept, so one bad byte does not spoil the rest.
  for (const Row& row : {Row{"fw-\xe9", "\"fw-\\\\xe9\""},                       // a Latin-1 letter
                         Row{"\xc3", "\"\\\\xc3\""},                               // cut short
                         Row{"\xc0\xaf", "\"\\\\xc0\\\\xaf\""},                    // overlong "/"
                         Row{"\xed\xa0\x80", "\"\\\\xed\\\\xa0\\\\x80\""},         // a surrogate
                         Row{"\xf4\x90\x80\x80", "\"\\\\xf4\\\\x90\\\\x80\\\\x80\""},  // above U+10FFFF
                         Row{"\xff\xc3\xa9", "\"\\\\xff\xc3\xa9\""}}) {
    std::string quoted = JsonQuote(row.bytes);
    EXPECT_EQ(quoted, row.json);
    EXPECT_TRUE(IsUtf8(quoted)) << quoted;
  }
  // IsUtf8 is tried directly in both directions, because the loop above would also pass if it
  // accepted everything.
  EXPECT_FALSE(IsUtf8("\xe9"));
  EXPECT_TRUE(IsUtf8("\xc3\xa9"));
}

// Runs a meter from start to finish on a temporary file and returns what it wrote. The steps are
// byte counts to add, not running totals.
std::string MeterLines(bool asBar, std::uint64_t total, const std::vector<std::uint64_t>& steps, bool complete) {
  std::FILE* out = std::tmpfile();
  {
    // The inner block ends the meter's life before the file is read and closed, so the meter
    // cannot touch a closed stream.
    ProgressMeter meter(out, "fw", total, asBar);
    for (std::uint64_t step : steps) meter.Add(step);
    meter.Finish(complete);
  }
  // C requires a reposition or flush between writing and reading the same stream; rewind does that
  // and goes back to the first byte.
  std::rewind(out);
  std::string text;
  // The character is held in an int so that EOF stays distinct from a byte of value ff.
  for (int c; (c = std::fgetc(out)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(out);
  return text;
}

TEST(ProgressMeter, PlainLinesByTenthsAndFullOnlyAtTheEnd) {
  // The running totals are 50, 110, 510 and 1210 of 1000. 5 % adds no line, 11 % gives the 10 %
  // line, and 51 % goes straight to 50 % without the tenths between. The overshoot prints nothing;
  // the 100 % line comes from Finish(true).
  EXPECT_EQ(MeterLines(false, 1000, {50, 60, 400, 700}, true), "fw 0%\nfw 10%\nfw 50%\nfw 100%\n");
  // More bytes than the image (the request's headers) stay short of 100 % until the end.
  EXPECT_EQ(MeterLines(false, 100, {150}, false), "fw 0%\n");
  // A total of 0 must not lead to a division by zero; the first and last lines still appear.
  EXPECT_EQ(MeterLines(false, 0, {}, true), "fw 0%\nfw 100%\n");
}

TEST(ProgressMeter, BarRedrawsInPlaceAndEndsItsLine) {
  std::string bar = MeterLines(true, 100, {50}, true);
  // The carriage return comes first, so a redraw starts at the left edge and covers the bar before
  // it.
  EXPECT_EQ(bar.front(), '\r');
  EXPECT_NE(bar.find(" 50%"), std::string::npos);
  // The line end follows the final 100 % directly, so later output starts on a line of its own.
  EXPECT_NE(bar.find("] 100%\n"), std::string::npos);
}

}  // namespace
