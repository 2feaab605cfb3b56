// The command line, the password sources, the JSON text and the progress
// lines of fwupgrade-cli, without any network.
#include "cli/CliOptions.h"
#include "cli/JsonText.h"
#include "cli/PasswordSource.h"
#include "cli/ProgressMeter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct GoodRow {
  const char* name;
  std::vector<std::string> words;
  CliCommand command;
  void (*check)(const CliOptions&);
};

class AcceptedWords : public ::testing::TestWithParam<GoodRow> {};

TEST_P(AcceptedWords, ParseIntoTheOptions) {
  CliParseResult parsed = ParseCliArguments(GetParam().words);
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.command, GetParam().command);
  if (GetParam().check) GetParam().check(parsed.options);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, AcceptedWords,
    ::testing::Values(
        GoodRow{"Nothing", {}, CliCommand::Help, nullptr},
        GoodRow{"DiscoverDefaults", {"discover"}, CliCommand::Discover,
                [](const CliOptions& o) {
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
                  EXPECT_EQ(o.languageIndex, 1);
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
                  EXPECT_DOUBLE_EQ(o.packDelaySeconds, 0);
                }},
        GoodRow{"FrenchWithoutPack", {"upgrade", "--image", "f", "--language", "fr", "--no-language-pack"},
                CliCommand::Upgrade,
                [](const CliOptions& o) {
                  EXPECT_EQ(o.languageIndex, 2);
                  EXPECT_TRUE(o.noLanguagePack);
                }},
        GoodRow{"CommandHelp", {"upgrade", "--help"}, CliCommand::Help,
                [](const CliOptions& o) { EXPECT_EQ(o.helpFor, CliCommand::Upgrade); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadRow {
  const char* name;
  std::vector<std::string> words;
  const char* message;
};

class RefusedWords : public ::testing::TestWithParam<BadRow> {};

TEST_P(RefusedWords, SayWhatIsWrongWithoutRepeatingValues) {
  CliParseResult parsed = ParseCliArguments(GetParam().words);
  EXPECT_NE(parsed.error.find(GetParam().message), std::string::npos) << parsed.error;
  // The value a user typed never comes back in the message.
  EXPECT_EQ(parsed.error.find("hunter2"), std::string::npos) << parsed.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, RefusedWords,
    ::testing::Values(
        BadRow{"UnknownCommand", {"hunter2"}, "unknown command"},
        BadRow{"OptionFirst", {"--json"}, "a command comes first"},
        BadRow{"PasswordOption", {"upgrade", "--image", "f", "--password", "hunter2"}, "--password is not accepted"},
        BadRow{"PasswordInline", {"upgrade", "--password=hunter2"}, "--password is not accepted"},
        BadRow{"UnknownOption", {"discover", "--frob=hunter2"}, "unknown option --frob"},
        BadRow{"OddOptionNotShown", {"discover", "--\x01hunter2"}, "unknown option (not shown) for discover"},
        BadRow{"UpgradeOptionOnDiscover", {"discover", "--image", "f"}, "unknown option --image"},
        BadRow{"StrayWord", {"discover", "hunter2"}, "unexpected word"},
        BadRow{"ZeroTimeout", {"discover", "--timeout", "0"}, "--timeout wants"},
        BadRow{"WordTimeout", {"discover", "--timeout", "hunter2"}, "--timeout wants"},
        BadRow{"MissingValue", {"discover", "--timeout"}, "--timeout wants a value"},
        BadRow{"FlagWithValue", {"discover", "--json=hunter2"}, "--json takes no value"},
        BadRow{"NoImage", {"upgrade"}, "upgrade needs --image FILE"},
        BadRow{"BadAddress", {"upgrade", "--image", "f", "--router", "198.51.100.256"}, "--router wants"},
        BadRow{"ShortAddress", {"upgrade", "--image", "f", "--router", "198.51.100"}, "--router wants"},
        BadRow{"BadLanguage", {"upgrade", "--image", "f", "--language", "IT"}, "--language wants EN, FR or DE"},
        BadRow{"PackAndNoPack", {"upgrade", "--image", "f", "--language-pack", "p", "--no-language-pack"},
               "exclude each other"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliUsage, NamesEveryOptionOfItsCommand) {
  for (const char* option : {"--image", "--router", "--user", "--language", "--language-pack", "--no-language-pack",
                             "--password-file", "--timeout", "--pack-delay", "--json", "FWUPGRADE_PASSWORD"})
    EXPECT_NE(CliUsage(CliCommand::Upgrade).find(option), std::string::npos) << option;
  EXPECT_NE(CliUsage(CliCommand::Discover).find("--timeout"), std::string::npos);
}

class PasswordFileTest : public ::testing::Test {
 protected:
  void SetUp() override { unsetenv(kPasswordVariable); }
  void TearDown() override {
    unsetenv(kPasswordVariable);
    std::remove(m_path.c_str());
  }
  std::string WriteFile(const std::string& bytes) {
    std::ofstream(m_path, std::ios::binary) << bytes;
    return m_path;
  }
  std::string m_path = ::testing::TempDir() + "fwu-cli-password";
};

TEST_F(PasswordFileTest, TakesTheFirstLineWithoutItsEnd) {
  for (const char* bytes : {"s3cret\n", "s3cret\r\nsecond line\n", "s3cret"}) {
    PasswordResult result = ObtainPassword(WriteFile(bytes));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.password, "s3cret");
  }
}

TEST_F(PasswordFileTest, FileComesBeforeTheEnvironment) {
  setenv(kPasswordVariable, "from-env", 1);
  EXPECT_EQ(ObtainPassword(WriteFile("from-file\n")).password, "from-file");
  EXPECT_EQ(ObtainPassword("").password, "from-env");
  setenv(kPasswordVariable, "", 1);
  PasswordResult empty = ObtainPassword("");
  EXPECT_TRUE(empty.ok);
  EXPECT_EQ(empty.password, "");
}

TEST_F(PasswordFileTest, MissingFileIsAnError) {
  PasswordResult result = ObtainPassword(m_path + "-missing");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("cannot read the password file"), std::string::npos);
}

TEST(JsonText, EscapesQuotesControlAndHighBytes) {
  EXPECT_EQ(JsonQuote("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(JsonQuote(std::string("\n\x01\xe9", 3)), "\"\\u000a\\u0001\\u00e9\"");
  JsonObject object;
  object.Add("s", "x").Add("n", std::int64_t{-3}).Add("b", true).AddNull("z").AddRaw("a", "[1]");
  object.Add("missing", static_cast<const char*>(nullptr));
  EXPECT_EQ(object.Text(), "{\"s\":\"x\",\"n\":-3,\"b\":true,\"z\":null,\"a\":[1],\"missing\":null}");
}

std::string MeterLines(bool asBar, std::uint64_t total, const std::vector<std::uint64_t>& steps, bool complete) {
  std::FILE* out = std::tmpfile();
  {
    ProgressMeter meter(out, "fw", total, asBar);
    for (std::uint64_t step : steps) meter.Add(step);
    meter.Finish(complete);
  }
  std::rewind(out);
  std::string text;
  for (int c; (c = std::fgetc(out)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(out);
  return text;
}

TEST(ProgressMeter, PlainLinesByTenthsAndFullOnlyAtTheEnd) {
  EXPECT_EQ(MeterLines(false, 1000, {50, 60, 400, 700}, true), "fw 0%\nfw 10%\nfw 50%\nfw 100%\n");
  // More bytes than the image (the request's headers) stay short of 100 % until the end.
  EXPECT_EQ(MeterLines(false, 100, {150}, false), "fw 0%\n");
  EXPECT_EQ(MeterLines(false, 0, {}, true), "fw 0%\nfw 100%\n");
}

TEST(ProgressMeter, BarRedrawsInPlaceAndEndsItsLine) {
  std::string bar = MeterLines(true, 100, {50}, true);
  EXPECT_EQ(bar.front(), '\r');
  EXPECT_NE(bar.find(" 50%"), std::string::npos);
  EXPECT_NE(bar.find("] 100%\n"), std::string::npos);
}

}  // namespace
