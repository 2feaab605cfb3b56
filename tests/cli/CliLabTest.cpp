// fwupgrade-cli against router-sim in the lab, run as a script runs it: the
// exit code, the JSON object and what reached the router.
#include "tests/cli/CliProcess.h"
#include "tests/support/lab/Lab.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fwu::cli_test {
namespace {

using lab::JsonValue;
using lab::RouterSim;
using lab::Where;
using Type = JsonValue::Type;

// The router's password in every test; it must show up nowhere.
constexpr char kPassword[] = "Pw-7f3a91-not-for-logs";
// Relative on purpose: the same text goes to --image and is expected back as the file name in the
// router's log.
constexpr char kImage[] = "Firmware/Brevane_FW.bin";

// ---- The JSON schema ----------------------------------------------------------
struct Field {
  const char* key;
  // A set, so that a member may be nullable: {String, Null} accepts both "1.00.07" and null.
  std::set<Type> types;
};
using Schema = std::vector<Field>;

// These stand above the schemas that copy them. Objects at namespace scope are initialised from
// top to bottom, so further down they would be copied before they exist.
const std::set<Type> kText{Type::String}, kNumber{Type::Number}, kTextOrNull{Type::String, Type::Null},
    kNumberOrNull{Type::Number, Type::Null};

// Exactly these members, each of one of its types.
void ExpectShape(const JsonValue& object, const Schema& schema, const std::string& where) {
  // ASSERT leaves just this function. On a value that is no object the caller gets one failure and
  // carries on, without a string of misleading ones about its members.
  ASSERT_EQ(object.type(), Type::Object) << where;
  std::set<std::string> expected, seen;
  for (const Field& field : schema) {
    expected.insert(field.key);
    // A missing member and one of the wrong type are reported separately, both with their path,
    // such as "router.address".
    EXPECT_TRUE(object.Has(field.key)) << where << "." << field.key;
    EXPECT_TRUE(field.types.count(object[field.key].type())) << where << "." << field.key;
  }
  // The loop above walks the schema and cannot notice a member the schema lacks. Comparing the two
  // sets of names catches it, so a key added to the program's output must be added to its schema
  // as well.
  for (const auto& member : object.Members()) seen.insert(member.first);
  EXPECT_EQ(seen, expected) << where;
}

const Schema kDiscoverSchema{{"command", kText}, {"ok", {Type::Bool}},      {"exit_code", kNumber},
                             {"timeout_seconds", kNumber}, {"routers", {Type::Array}}, {"error", kTextOrNull}};
// One entry of "routers". A router reached over two links would be two entries that differ in
// local_address.
const Schema kRouterEntrySchema{{"address", kText},          {"device_id", kText},
                                {"firmware_build", kNumber},  {"firmware_version", kText},
                                {"local_address", kTextOrNull}};
// "router" becomes null when no router was found, while "firmware" and "language_pack" stay
// objects even for steps that did not run; their result then says "not-run".
const Schema kUpgradeSchema{{"command", kText},        {"ok", {Type::Bool}},
                            {"exit_code", kNumber},     {"error", kTextOrNull},
                            {"router", {Type::Object, Type::Null}}, {"firmware", {Type::Object}},
                            {"language_pack", {Type::Object}}};
// firmware_version_after stays null when the router does not answer the second search, as the
// RouterGoneAfterTheFirmware row checks.
const Schema kUpgradeRouterSchema{{"address", kText},
                                  {"found_by", kText},
                                  {"device_id", kTextOrNull},
                                  {"firmware_build", kNumberOrNull},
                                  {"firmware_version", kTextOrNull},
                                  {"firmware_version_before", kTextOrNull},
                                  {"firmware_version_after", kTextOrNull}};
// "status" is the HTTP status and is null when there was no HTTP answer at all, for instance on a
// refused connection.
const Schema kFirmwareSchema{{"image", kText}, {"size", kNumber}, {"result", kText}, {"status", kNumberOrNull},
                             {"reason", kTextOrNull}};
const Schema kPackSchema{{"file", kTextOrNull},     {"result", kText},         {"attempts", kNumber},
                         {"status", kNumberOrNull}, {"reason", kTextOrNull},   {"verdict", kNumberOrNull},
                         {"verdict_text", kTextOrNull}};

// The one object on standard output, checked against its schema.
JsonValue ParseOutput(const CliResult& result, const Schema& schema) {
  std::string text = result.out;
  // A count of exactly one newline rejects a progress message that slipped into standard output as
  // well as JSON spread over several lines.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one line of JSON: " << text;
  std::string error;
  std::optional<JsonValue> parsed = JsonValue::Parse(text, &error);
  EXPECT_TRUE(parsed) << error << ": " << text;
  // ASSERT cannot be used in a function that returns a value, so the failure is recorded above and
  // an empty value goes back instead of dereferencing an empty optional.
  if (!parsed) return {};
  ExpectShape(*parsed, schema, "top");
  // The code in the object must be the one the process really ended with, and "ok" must be true
  // for 0 and false for anything else. A script may then read either.
  EXPECT_EQ(parsed->Int("exit_code"), result.exitCode);
  EXPECT_EQ((*parsed)["ok"].AsBool(), result.exitCode == 0);
  return *parsed;
}

// `inArguments` false: the test itself put the password there, to see it refused.
void ExpectPasswordNowhere(const CliResult& result, bool inArguments = true) {
  // Even when the test itself put the password among the arguments, both outputs are still
  // searched, so the message that refuses it may not quote it.
  if (inArguments) {
    EXPECT_EQ(result.commandLineSeen.find(kPassword), std::string::npos) << result.commandLineSeen;
  }
  EXPECT_EQ(result.out.find(kPassword), std::string::npos) << result.out;
  EXPECT_EQ(result.err.find(kPassword), std::string::npos) << result.err;
}

// Owns the simulators of one test, in the order of the argument lists they were started with, so
// sims[0] belongs to the first list.
class Sims {
 public:
  // Returns void because ASSERT_TRUE needs it. A failure here leaves just this function, so
  // callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well; otherwise they would index
  // simulators that were not started.
  void Start(const std::vector<std::vector<std::string>>& all) {
    for (const auto& args : all) {
      std::string error;
      auto sim = RouterSim::Start(args, Where::RouterNamespace, &error);
      ASSERT_TRUE(sim) << error;
      m_sims.push_back(std::move(sim));
    }
  }
  // There is no range check: the index must be below the number of lists given to Start.
  RouterSim& operator[](size_t i) { return *m_sims[i]; }

 private:
  // Held by pointer, so a reference from operator[] stays valid when the vector grows.
  std::vector<std::unique_ptr<RouterSim>> m_sims;
};

// ---- discover -------------------------------------------------------------------
struct Seen {
  std::string address;
  std::string local;
  // std::set needs this order. It compares the link's address too, so one router seen from both
  // computer addresses counts as two elements.
  bool operator<(const Seen& o) const { return std::tie(address, local) < std::tie(o.address, o.local); }
  // EXPECT_EQ on two sets compares their elements with this operator, not with the one above.
  bool operator==(const Seen& o) const { return address == o.address && local == o.local; }
};

// Arguments for a simulator tied to one address, so that two of them can run next to each other.
// Build 7 is what the discover tests expect back as version 1.00.07.
std::vector<std::string> Bound(const char* address, const char* id) {
  return {"--bind", address, "--http-bind", address, "--device-id", id, "--build", "7"};
}

// One set of simulators and what discover must list. The last three fields have defaults, so most
// rows stop after `expected`.
struct DiscoverRow {
  const char* name;
  std::vector<std::vector<std::string>> sims;
  // Empty also means that exit code 2 is expected, since the test derives the code from this set.
  std::set<Seen> expected;
  // Kept as text because it goes into the arguments and into the expected message unchanged; the
  // time bound converts it with atoi.
  const char* timeout = "2";
  size_t requestsPerSim = 1; // the first, and one repeat per 5 seconds
  bool first = false;        // --first: done at the first answer, long before the timeout
};
// Lets gtest name the row in its output; it must share the row's namespace to be found.
void PrintTo(const DiscoverRow& row, std::ostream* os) { *os << row.name; }

class DiscoverLab : public ::testing::TestWithParam<DiscoverRow> {};

// Compares three views of the same run: the exit code with its messages, the JSON list, and the
// requests the simulators logged. The last one is what shows a repeat or a changed sequence number
// that the program's own output would not reveal.
TEST_P(DiscoverLab, ListsEveryRouterThatAnswersWithItsLink) {
  FWU_REQUIRE_LAB();
  Sims sims;
  // Stops the test if a simulator did not start; the loop at the end indexes sims by the row's
  // list and relies on all of them being there.
  ASSERT_NO_FATAL_FAILURE(sims.Start(GetParam().sims));
  std::vector<std::string> args{"discover", "--timeout", GetParam().timeout, "--json"};
  if (GetParam().first) args.push_back("--first");
  CliResult result = RunCli({args, {}, {}});
  JsonValue json = ParseOutput(result, kDiscoverSchema);
  // An empty list is not a success: with no router to expect, the program must end with 2.
  EXPECT_EQ(result.exitCode, GetParam().expected.empty() ? 2 : 0) << result.err;
  // Bounded by the time limit, also when nobody or a silent router is there.
  EXPECT_LT(result.elapsed, std::chrono::seconds(std::atoi(GetParam().timeout) + 6));
  if (GetParam().first) {
    // The row using --first allows 30 s, so ending within 5 s can only come from the answer. It
    // also ends before a repeat is due, in line with its one expected request.
    EXPECT_LT(result.elapsed, std::chrono::seconds(5)) << "waited for the timeout";
  } else {
    // Every wait is announced with its length.
    EXPECT_NE(result.err.find("listening for routers for " + std::string(GetParam().timeout) + " s"),
              std::string::npos)
        << result.err;
  }
  std::set<Seen> seen;
  for (const JsonValue& router : json["routers"].Items()) {
    ExpectShape(router, kRouterEntrySchema, "router");
    EXPECT_EQ(router.Str("firmware_version"), "1.00.07");
    seen.insert({router.Str("address"), router.Str("local_address")});
  }
  // The set swallows duplicates, so the sizes are compared as well: three entries of which two are
  // alike give 2 against 3 and fail.
  EXPECT_EQ(seen.size(), json["routers"].Items().size()) << "a router is listed once per link";
  EXPECT_EQ(seen, GetParam().expected);
  // The wizard's request: 8 bytes, one sequence number, from a pc address.
  for (size_t i = 0; i < GetParam().sims.size(); ++i) {
    // Collects the distinct sequence numbers. In the rows with two requests the size must still be
    // 1, which means that the repeat, or the request on the other link, carries the number of the
    // first.
    std::set<std::int64_t> sequences;
    std::vector<JsonValue> requests = sims[i].EventsWhere([](const JsonValue& e) {
      return e.Is("event", "udp") && e.Is("dir", "in") && e.Int("opcode") == 0;
    });
    EXPECT_EQ(requests.size(), GetParam().requestsPerSim);
    for (const JsonValue& e : requests) {
      EXPECT_EQ(e.Int("length"), 8);
      EXPECT_EQ(e.Str("destination"), "255.255.255.255");
      // rfind with position 0 tests for a prefix. The peer has the port behind the address, so
      // equality would not hold.
      EXPECT_TRUE(e.Str("peer").rfind(lab::kPcAddressA, 0) == 0 || e.Str("peer").rfind(lab::kPcAddressB, 0) == 0)
          << e.Str("peer");
      sequences.insert(e.Int("sequence"));
    }
    // Also fails for a simulator that heard no request, since its set would be empty.
    EXPECT_EQ(sequences.size(), 1u);
  }
}

// The row's name becomes part of the test's name through the last argument, so names must be
// unique within the suite and consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cli, DiscoverLab,
    ::testing::Values(
        DiscoverRow{"NoRouter", {}, {}},
        // Listening on every link, it hears the request of each.
        DiscoverRow{"SilentRouter", {{"--silent"}}, {}, "2", 2},
        DiscoverRow{"OneRouter", {Bound(lab::kRouterAddressA, "00:00:00:00:00:01")},
                    {{lab::kRouterAddressA, lab::kPcAddressA}}},
        DiscoverRow{"OneRouterAmongDecoys",
                    {[] {
                      // The same router as in the row before, with extra options that send decoys
                      // and an oversized packet. The expected set stays the same, so none of that
                      // may add an entry.
                      auto args = Bound(lab::kRouterAddressA, "00:00:00:00:00:01");
                      args.insert(args.end(), {"--decoy", "kind,status,sequence", "--oversize"});
                      return args;
                    }()},
                    {{lab::kRouterAddressA, lab::kPcAddressA}}},
        // Listens until the time limit: the repeat at 5 s is answered.
        DiscoverRow{"AnswerToTheRepeat",
                    {[] {
                      // The simulator ignores the first request, so the answer can come only after
                      // the repeat at 5 s. A limit of 6 s leaves room for it, and the ignored
                      // request still counts towards the 2 expected ones.
                      auto args = Bound(lab::kRouterAddressA, "00:00:00:00:00:01");
                      args.insert(args.end(), {"--ignore-first", "1"});
                      return args;
                    }()},
                    {{lab::kRouterAddressA, lab::kPcAddressA}},
                    "6",
                    2},
        DiscoverRow{"TwoRoutersOnOneLink",
                    {Bound(lab::kRouterAddressA, "00:00:00:00:00:01"),
                     Bound(lab::kRouterSecondAddressA, "00:00:00:00:00:09")},
                    {{lab::kRouterAddressA, lab::kPcAddressA}, {lab::kRouterSecondAddressA, lab::kPcAddressA}}},
        DiscoverRow{"FirstAnswerEndsIt", {Bound(lab::kRouterAddressA, "00:00:00:00:00:01")},
                    {{lab::kRouterAddressA, lab::kPcAddressA}}, "30", 1, true},
        DiscoverRow{"TwoRoutersOnTwoLinks",
                    {Bound(lab::kRouterAddressA, "00:00:00:00:00:01"),
                     Bound(lab::kRouterAddressB, "00:00:00:00:00:0b")},
                    {{lab::kRouterAddressA, lab::kPcAddressA}, {lab::kRouterAddressB, lab::kPcAddressB}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Without --json the same result goes out as text for a reader, so ParseOutput does not apply and
// parts of the table are searched for.
TEST(DiscoverLabTable, PrintsATableWithoutJson) {
  FWU_REQUIRE_LAB();
  Sims sims;
  ASSERT_NO_FATAL_FAILURE(sims.Start({Bound(lab::kRouterAddressA, "00:00:00:00:00:01")}));
  CliResult result = RunCli({{"discover", "--timeout", "1"}, {}, {}});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.out.find("ADDRESS"), std::string::npos) << result.out;
  // The spaces belong to the test: they fix the column widths. From left to right come the
  // router's address, its id, the version for build 7 and the computer's address on that link.
  EXPECT_NE(result.out.find("198.51.100.1     00:00:00:00:00:01  1.00.07    198.51.100.2"), std::string::npos)
      << result.out;
}

// ---- upgrade ----------------------------------------------------------------------
struct UpgradeRow {
  const char* name;
  // Appended to "--pass" with kPassword, so the router's web login is the same in these rows
  // unless a row overrides it.
  std::vector<std::string> simArgs;
  std::vector<std::string> cliArgs;
  // What the program is told, through the environment. A row makes the login fail by giving
  // another word here, while the simulator keeps kPassword.
  std::string password;
  int exitCode;
  // This and packResult are compared with "result" in the two step objects. A step that was not
  // reached says "not-run", one that was switched off "skipped".
  const char* firmwareResult;
  const char* packResult;
  // What is special to the row, run after the common checks; nullptr when those are enough.
  std::function<void(const JsonValue&, RouterSim&)> check;
  // The step that went wrong: its machine-readable reason, and the words of
  // the message on standard error and in "error".
  const char* firmwareReason = nullptr;
  // nullptr is an expectation too: the reason in the object must then be null.
  const char* packReason = nullptr;
  const char* message = nullptr;
};
void PrintTo(const UpgradeRow& row, std::ostream* os) { *os << row.name; }

// Returns what was logged for the path whatever the status, so refused attempts count as well.
// Tests use the size to tell a single upload from a repeated one.
std::vector<JsonValue> HttpTo(RouterSim& sim, const char* path) {
  return sim.EventsWhere([&](const JsonValue& e) { return e.Is("event", "http") && e.Is("path", path); });
}

class UpgradeLab : public ::testing::TestWithParam<UpgradeRow> {};

// Runs one simulator and one upgrade per row, then checks what holds for every outcome: the
// object's shape, the result and reason of both steps, the message and the absence of the
// password. The row's own check comes last.
TEST_P(UpgradeLab, EndsWithTheExitCodeAndObjectOfItsOutcome) {
  FWU_REQUIRE_LAB();
  const UpgradeRow& row = GetParam();
  Sims sims;
  std::vector<std::string> simArgs{"--pass", kPassword};
  simArgs.insert(simArgs.end(), row.simArgs.begin(), row.simArgs.end());
  ASSERT_NO_FATAL_FAILURE(sims.Start({simArgs}));
  WorkFolder folder;
  // A delay of 0 saves the wait for the router's restart after the firmware. The row's options
  // follow, so they can add --router or a shorter --timeout.
  std::vector<std::string> args{"upgrade", "--image", kImage, "--pack-delay", "0", "--json"};
  args.insert(args.end(), row.cliArgs.begin(), row.cliArgs.end());
  CliResult result = RunCli({args, {{"FWUPGRADE_PASSWORD", row.password}}, folder.Path()});

  JsonValue json = ParseOutput(result, kUpgradeSchema);
  EXPECT_EQ(result.exitCode, row.exitCode) << result.err;
  // Null is left to the row's check, because it is right only where no router was found.
  if (!json["router"].IsNull()) ExpectShape(json["router"], kUpgradeRouterSchema, "router");
  ExpectShape(json["firmware"], kFirmwareSchema, "firmware");
  ExpectShape(json["language_pack"], kPackSchema, "language_pack");
  EXPECT_EQ(json["firmware"].Str("result"), row.firmwareResult) << result.err;
  EXPECT_EQ(json["language_pack"].Str("result"), row.packResult) << result.err;
  // "error" must be null exactly when the exit code is 0. A warning, as in
  // SameBuildAfterwardsIsAWarning, therefore shows on standard error and not in the object.
  EXPECT_EQ(json["error"].IsNull(), row.exitCode == 0) << result.err;
  // Treats a null pointer as "must be JSON null". Otherwise the type is tested before the text is
  // read, so a number or null in that place fails as a mismatch.
  auto reasonIs = [](const JsonValue& value, const char* reason) {
    return reason ? value.type() == Type::String && value.AsString() == reason : value.IsNull();
  };
  EXPECT_TRUE(reasonIs(json["firmware"]["reason"], row.firmwareReason)) << result.out;
  EXPECT_TRUE(reasonIs(json["language_pack"]["reason"], row.packReason)) << result.out;
  if (row.message) {
    EXPECT_NE(result.err.find(row.message), std::string::npos) << result.err;
    // With exit code 0 the message is a warning and "error" is null, so it is looked for on
    // standard error alone.
    if (row.exitCode != 0) {
      EXPECT_NE(json.Str("error").find(row.message), std::string::npos) << result.out;
    }
  }
  ExpectPasswordNowhere(result);
  // The password came through the environment, so the work folder has no reason to contain it. A
  // log or temporary file with it would be found here.
  EXPECT_TRUE(folder.FilesContaining(kPassword).empty());
  if (row.check) row.check(json, sims[0]);
}

// The image went through whole, with the login's credentials.
void ExpectImageTaken(RouterSim& sim) {
  // Exactly one post is required: a firmware image that was sent twice fails here even if both
  // were accepted.
  std::vector<JsonValue> posts = HttpTo(sim, "/upgrade_flash.cgi");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].Str("auth"), "ok");
  EXPECT_EQ(posts[0].Str("file_name"), kImage);
  // The size the router counted must equal the size of the file on disk, which catches a cut-off
  // upload. The cast makes both sides signed 64-bit numbers.
  EXPECT_EQ(posts[0].Int("file_size"),
            static_cast<std::int64_t>(ReadFileBytes(std::string("Firmware/Brevane_FW.bin")).size()));
}

// The language of each set request, as broadcast (its copy to the router's
// own address is counted by the firewall tests).
std::vector<std::int64_t> SetLanguages(RouterSim& sim) {
  // In log order, one entry per broadcast: a run that searches before the firmware and again
  // before the pack gives two.
  std::vector<std::int64_t> languages;
  for (const JsonValue& e : sim.EventsWhere([](const JsonValue& e) {
         return e.Is("event", "udp") && e.Is("dir", "in") && e.Has("language") &&
                e.Is("destination", "255.255.255.255");
       }))
    languages.push_back(e.Int("language"));
  return languages;
}

// The rows also pin down what the exit codes mean: 0 when everything asked for went through, 1
// when the firmware failed, 2 when no router was found, and 4 when the firmware went but the
// language pack did not.
INSTANTIATE_TEST_SUITE_P(
    Cli, UpgradeLab,
    ::testing::Values(
        UpgradeRow{"FindsTheRouterAndUploadsBoth", {"--build", "9", "--build-after-upgrade", "10"}, {}, kPassword, 0, "finished", "accepted",
                   [](const JsonValue& json, RouterSim& sim) {
                     EXPECT_EQ(json["router"].Str("address"), lab::kRouterAddressA);
                     EXPECT_EQ(json["router"].Str("found_by"), "discovery");
                     // The second search tells what the router runs now.
                     EXPECT_EQ(json["router"].Str("firmware_version_before"), "1.00.09");
                     // The build is appended to "1.00.0" without padding: 9 gives 1.00.09 and 10
                     // gives 1.00.010, not 1.00.10.
                     EXPECT_EQ(json["router"].Str("firmware_version_after"), "1.00.010");
                     // The plain version follows the latest search, so after a successful update
                     // it equals the value after and not the one before.
                     EXPECT_EQ(json["router"].Str("firmware_version"), "1.00.010");
                     EXPECT_EQ(json["firmware"].Int("status"), 200);
                     ExpectImageTaken(sim);
                     std::vector<JsonValue> packs = HttpTo(sim, "/upload_lang.cgi");
                     // Fatal, because the lines below read packs[0].
                     ASSERT_EQ(packs.size(), 1u);
                     // The system's path in the object, the wizard's name in the form.
                     EXPECT_EQ(json["language_pack"].Str("file"), "Firmware/Brevane_EN.lang");
                     EXPECT_EQ(packs[0].Str("file_name"), ".\\Firmware\\Brevane_EN.lang");
                     // Matches the single post in the router's log; a repeated upload would raise
                     // both numbers.
                     EXPECT_EQ(json["language_pack"].Int("attempts"), 1);
                     // The first search as the firmware page (1), the second as the pack page.
                     EXPECT_EQ(SetLanguages(sim), (std::vector<std::int64_t>{1, 1}));
                   }},
        UpgradeRow{"GivenAddressAndFrench", {}, {"--router", lab::kRouterAddressA, "--language", "FR"}, kPassword,
                   0, "finished", "accepted",
                   [](const JsonValue& json, RouterSim& sim) {
                     // A given address replaces the search before the firmware. Just the one
                     // before the pack is left, so the list below has a single entry.
                     EXPECT_EQ(json["router"].Str("found_by"), "argument");
                     ExpectImageTaken(sim);
                     std::vector<JsonValue> packs = HttpTo(sim, "/upload_lang.cgi");
                     ASSERT_EQ(packs.size(), 1u);
                     EXPECT_EQ(packs[0].Str("file_name"), ".\\Firmware\\Brevane_FR.lang");
                     // FR is sent as 2, where the row above, which names no language, sends 1.
                     EXPECT_EQ(SetLanguages(sim), (std::vector<std::int64_t>{2}));
                   }},
        UpgradeRow{"RouterPasswordGoesWithThePack", {"--password", "rt-pack", "--lang-auth", "basic",
                   "--lang-user", "admin", "--lang-pass", "rt-pack"}, {"--router", lab::kRouterAddressA},
                   kPassword, 0, "finished", "accepted",
                   [](const JsonValue&, RouterSim& sim) {
                     // The program is given kPassword alone, yet the pack page wants "rt-pack", so
                     // that word must have come from the router itself. The last post is the one
                     // checked, which leaves room for an earlier attempt with other credentials.
                     std::vector<JsonValue> packs = HttpTo(sim, "/upload_lang.cgi");
                     ASSERT_FALSE(packs.empty());
                     EXPECT_EQ(packs.back().Str("auth"), "ok");
                   }},
        UpgradeRow{"RouterWantsNoSetExchange", {"--language", "0"}, {"--no-language-pack"}, kPassword, 0, "finished",
                   "skipped",
                   [](const JsonValue& json, RouterSim& sim) {
                     EXPECT_EQ(json["router"].Str("found_by"), "discovery");
                     // The router reports language 0, and the program must then leave the set
                     // request out. With the pack switched off as well, a single search and the
                     // upload remain.
                     EXPECT_TRUE(SetLanguages(sim).empty());
                     ExpectImageTaken(sim);
                   }},
        UpgradeRow{"FirmwareOnly", {}, {"--router", lab::kRouterAddressA, "--no-language-pack"}, kPassword, 0,
                   "finished", "skipped",
                   [](const JsonValue&, RouterSim& sim) { EXPECT_TRUE(HttpTo(sim, "/upload_lang.cgi").empty()); }},
        UpgradeRow{"WrongPasswordIs401", {}, {"--router", lab::kRouterAddressA}, "not-the-password", 1, "failed",
                   "not-run",
                   [](const JsonValue& json, RouterSim& sim) {
                     // The status is read on both sides: 401 in the router's log and 401 in the
                     // object, so the program passes on the real answer and does not make up its
                     // own.
                     std::vector<JsonValue> posts = HttpTo(sim, "/upgrade_flash.cgi");
                     ASSERT_FALSE(posts.empty());
                     EXPECT_EQ(posts[0].Int("status"), 401);
                     EXPECT_EQ(json["firmware"].Int("status"), 401);
                   },
                   "unauthorized", nullptr, "refused the user name or password for the firmware (HTTP 401)"},
        UpgradeRow{"NothingListensAtTheAddress", {"--bind", lab::kRouterAddressA, "--http-bind", lab::kRouterAddressA},
                   {"--router", lab::kRouterSecondAddressA}, kPassword, 1, "no-connection", "not-run",
                   [](const JsonValue& json, RouterSim&) { EXPECT_TRUE(json["firmware"]["status"].IsNull()); },
                   "refused", nullptr, "nothing listens on port 80 at 198.51.100.9 (connection refused)"},
        // Nobody on the link holds the address: the neighbour lookup fails.
        UpgradeRow{"NobodyHoldsTheAddress", {}, {"--router", "198.51.100.77"}, kPassword, 1, "no-connection",
                   "not-run", nullptr, "unreachable", nullptr, "198.51.100.77 cannot be reached"},
        UpgradeRow{"NoRouteToTheAddress", {}, {"--router", "192.0.2.1"}, kPassword, 1, "no-connection", "not-run",
                   nullptr, "unreachable", nullptr, "192.0.2.1 cannot be reached"},
        UpgradeRow{"ServerErrorIs500", {"--firmware-status", "500"}, {"--router", lab::kRouterAddressA}, kPassword,
                   1, "failed", "not-run",
                   [](const JsonValue& json, RouterSim&) { EXPECT_EQ(json["firmware"].Int("status"), 500); },
                   "http-error", nullptr, "answered the firmware with HTTP 500"},
        UpgradeRow{"TooLargeIs413", {"--firmware-status", "413"}, {"--router", lab::kRouterAddressA}, kPassword, 1,
                   "failed", "not-run",
                   [](const JsonValue& json, RouterSim&) { EXPECT_EQ(json["firmware"].Int("status"), 413); },
                   "too-large", nullptr, "refused the firmware as too large (HTTP 413)"},
        UpgradeRow{"ResetMidUpload", {"--drop-after", "4096"}, {"--router", lab::kRouterAddressA}, kPassword, 1,
                   "failed", "not-run", nullptr, "reset", nullptr,
                   "the connection to 198.51.100.1 broke off during the upload of the firmware"},
        // The client gives a silent server a minute to begin its answer.
        UpgradeRow{"RouterNeverAnswers", {"--never-answer"}, {"--router", lab::kRouterAddressA}, kPassword, 1,
                   "failed", "not-run", nullptr, "timeout", nullptr,
                   "stopped answering during the upload of the firmware (timed out)"},
        // The firmware went: whatever stops the pack, the exit code says so.
        UpgradeRow{"VerdictRefusesThePackTwice", {"--lang-verdict", "2"}, {"--router", lab::kRouterAddressA},
                   kPassword, 4, "finished", "refused",
                   [](const JsonValue& json, RouterSim& sim) {
                     // A refused pack is tried once more and then given up. The program's count
                     // and the router's log must both say 2, so a third attempt would fail here.
                     EXPECT_EQ(json["language_pack"].Int("attempts"), 2);
                     EXPECT_EQ(json["language_pack"].Int("verdict"), 2);
                     EXPECT_EQ(HttpTo(sim, "/upload_lang.cgi").size(), 2u);
                   },
                   nullptr, "verdict", "the router took the firmware, not the language pack"},
        UpgradeRow{"RouterGoneAfterTheFirmware", {"--silent"}, {"--router", lab::kRouterAddressA, "--timeout", "2"},
                   kPassword, 4, "finished", "not-found",
                   [](const JsonValue& json, RouterSim& sim) {
                     // The silent router leaves discovery unanswered but still takes uploads. With
                     // the address given the firmware goes through, and it is the search for the
                     // pack that fails after 2 s.
                     ExpectImageTaken(sim);
                     EXPECT_TRUE(json["router"]["firmware_version_after"].IsNull());
                   },
                   nullptr, "not-found", "the router did not answer again for the language pack"},
        UpgradeRow{"PackRefused401", {"--lang-auth", "basic", "--lang-pass", "other"},
                   {"--router", lab::kRouterAddressA}, kPassword, 4, "finished", "failed",
                   [](const JsonValue& json, RouterSim&) {
                     // Two attempts, as with a refused verdict: a login failure on the pack page
                     // does not stop the second try.
                     EXPECT_EQ(json["language_pack"].Int("status"), 401);
                     EXPECT_EQ(json["language_pack"].Int("attempts"), 2);
                   },
                   nullptr, "unauthorized", "refused the user name or password for the language pack (HTTP 401)"},
        UpgradeRow{"PackServerError", {"--lang-status", "503"}, {"--router", lab::kRouterAddressA}, kPassword, 4,
                   "finished", "failed",
                   [](const JsonValue& json, RouterSim&) { EXPECT_EQ(json["language_pack"].Int("status"), 503); },
                   nullptr, "http-error", "answered the language pack with HTTP 503"},
        // The router's build did not change: a warning, the exit code as the uploads decide.
        UpgradeRow{"SameBuildAfterwardsIsAWarning", {"--build", "9"}, {}, kPassword, 0, "finished", "accepted",
                   [](const JsonValue& json, RouterSim&) {
                     // Without --build-after-upgrade the simulator reports build 9 both times. The
                     // program cannot tell whether the image was taken, so it warns and keeps exit
                     // code 0.
                     EXPECT_EQ(json["router"].Str("firmware_version_before"), "1.00.09");
                     EXPECT_EQ(json["router"].Str("firmware_version_after"), "1.00.09");
                   },
                   nullptr, nullptr, "the router runs 1.00.09 as before: it may not have taken the image"},
        UpgradeRow{"SilentRouterIsNotFound", {"--silent"}, {"--timeout", "2"}, kPassword, 2, "not-run", "not-run",
                   [](const JsonValue& json, RouterSim& sim) {
                     EXPECT_TRUE(json["router"].IsNull());
                     // No address means nowhere to post: the upload must not start when the search
                     // fails.
                     EXPECT_TRUE(HttpTo(sim, "/upgrade_flash.cgi").empty());
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the upgrade as a person would, without --json, and reads the password from a file. It
// covers the text on both outputs as well as the places where the password could leak.
TEST(UpgradeLabSecrets, PasswordFileNeverReachesArgumentsOutputsOrFiles) {
  FWU_REQUIRE_LAB();
  Sims sims;
  ASSERT_NO_FATAL_FAILURE(sims.Start({{"--pass", kPassword}}));
  WorkFolder folder;
  // The newline is part of the case: it ends the line and must not be sent as part of the
  // password, or the login would fail and the exit code would not be 0.
  std::string passwordFile = folder.Write("router.pw", std::string(kPassword) + "\n");
  CliResult result = RunCli({{"upgrade", "--image", kImage, "--router", lab::kRouterAddressA, "--password-file",
                              "router.pw", "--pack-delay", "0"},
                             {},
                             folder.Path()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // Shows that the command line was really captured. Without it, finding no password in an empty
  // text would prove nothing.
  EXPECT_NE(result.commandLineSeen.find("--password-file router.pw"), std::string::npos) << "read while it ran";
  ExpectPasswordNowhere(result);
  // The file the test wrote is left out of the search, as the one place where the password
  // belongs.
  EXPECT_EQ(folder.FilesContaining(kPassword, passwordFile), std::vector<std::string>{});
  // Plain percentages, in tenths, when standard error is no terminal (how many
  // tenths show depends on how fast the upload went).
  EXPECT_NE(result.err.find("firmware 0%\n"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("firmware 100%\n"), std::string::npos) << result.err;
  // Matches a percentage whose last digit is not 0: "firmware 37%" would fail, "firmware 40%" and
  // "firmware 100%" pass.
  EXPECT_FALSE(std::regex_search(result.err, std::regex("firmware [0-9]*[1-9]%\n"))) << result.err;
  EXPECT_NE(result.out.find("firmware Firmware/Brevane_FW.bin uploaded to 198.51.100.1"), std::string::npos);
  // Every wait is announced with its length, and the second search says what runs now.
  EXPECT_NE(result.err.find("looking for the router again for the language pack (up to 15 s per link"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("the router's answer is read 5 s after sending"), std::string::npos) << result.err;
  // No --build is given here, and the simulator's version then reads 1.00.012, which the other
  // text tests rely on as well.
  EXPECT_NE(result.out.find("router now runs 1.00.012\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("language pack Firmware/Brevane_EN.lang accepted by 198.51.100.1"), std::string::npos)
      << result.out;
}

// Others may read the file: said on standard error, and the upgrade goes on.
TEST(UpgradeLabSecrets, PasswordFileOthersCanReadWarnsAndGoesOn) {
  FWU_REQUIRE_LAB();
  Sims sims;
  ASSERT_NO_FATAL_FAILURE(sims.Start({{"--pass", kPassword}}));
  WorkFolder folder;
  std::string passwordFile = folder.Write("router.pw", std::string(kPassword) + "\n");
  // Set explicitly, so the mode does not depend on the umask or on how the folder writes its
  // files. The warning has to quote the same 0644.
  ASSERT_EQ(chmod(passwordFile.c_str(), 0644), 0);
  CliResult result = RunCli({{"upgrade", "--image", kImage, "--router", lab::kRouterAddressA, "--password-file",
                              "router.pw", "--no-language-pack"},
                             {},
                             folder.Path()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("fwupgrade-cli: warning: the password file router.pw can be read by others (mode 0644)"),
            std::string::npos)
      << result.err;
  ExpectPasswordNowhere(result);
  // The login succeeded, so the password was read from the file in spite of the warning. at(0)
  // throws when nothing was posted, which gtest reports as a failure.
  EXPECT_EQ(HttpTo(sims[0], "/upgrade_flash.cgi").at(0).Str("auth"), "ok");
}

// How much goes to standard error: --quiet only results and errors, --verbose
// every step with its link, address and URL.
TEST(UpgradeLabVoice, QuietAndVerbose) {
  // Two runs against the same simulator that differ in a single option. The simulator's build
  // stays the same, so the quiet run has a warning left to show.
  FWU_REQUIRE_LAB();
  Sims sims;
  ASSERT_NO_FATAL_FAILURE(sims.Start({{"--pass", kPassword}}));
  WorkFolder folder;
  // Half a second instead of 0, so that the wait is announced and the fraction can be seen in the
  // message.
  std::vector<std::string> args{"upgrade", "--image", kImage, "--pack-delay", "0.5"};
  // The lambda adds the option to a copy, so `args` stays as it is for the second run.
  CliResult quiet = RunCli({[&] { auto a = args; a.push_back("-q"); return a; }(),
                            {{"FWUPGRADE_PASSWORD", kPassword}}, folder.Path()});
  EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
  // The whole of standard error is compared: under -q a progress line or an announced wait would
  // fail here, while warnings still have to come through.
  EXPECT_EQ(quiet.err, "fwupgrade-cli: warning: the router runs 1.00.012 as before: it may not have taken the image\n");
  EXPECT_NE(quiet.out.find("upgrade of 198.51.100.1 done"), std::string::npos) << quiet.out;

  CliResult verbose = RunCli({[&] { auto a = args; a.push_back("--verbose"); return a; }(),
                              {{"FWUPGRADE_PASSWORD", kPassword}}, folder.Path()});
  EXPECT_EQ(verbose.exitCode, 0) << verbose.err;
  // The lines are searched for one by one, so their order is not checked. The byte count is that
  // of the lab's image; another image means changing it here and in the InterruptLab rows.
  for (const char* line :
       {"looking for the router (up to 15 s per link, at most 2 links)...",
        "discovery request to 255.255.255.255 port 916 from 198.51.100.2, 203.0.113.2",
        "posting Firmware/Brevane_FW.bin (393280 bytes) to http://198.51.100.1/upgrade_flash.cgi as user admin",
        "the router answered HTTP 200",
        "waiting 0.5 s for the router to restart (--pack-delay), then looking for it again",
        "waiting 2 s before attempt 1",
        "to http://198.51.100.1/upload_lang.cgi without credentials"})
    EXPECT_NE(verbose.err.find(line), std::string::npos) << line << "\n" << verbose.err;
}

// Names that are UTF-8 come back as they are; other bytes as visible \xNN.
TEST(UpgradeLabText, FileNamesRoundTripThroughTheJson) {
  FWU_REQUIRE_LAB();
  Sims sims;
  ASSERT_NO_FATAL_FAILURE(sims.Start({{"--pass", kPassword}}));
  WorkFolder folder;
  // `name` holds the bytes as they are on disk and in the argument, `inJson` what the parsed
  // object must hold.
  struct Row {
    std::string name;
    std::string inJson;
  };
  // The first name is valid UTF-8 for an accented letter and the euro sign, and comes back
  // unchanged. In the second, the lone byte E9 is not valid UTF-8, so the reader sees the four
  // characters \xe9 in its place.
  for (const Row& row : {Row{"Firmware/fw-\xc3\xa9 \xe2\x82\xac.bin", "Firmware/fw-\xc3\xa9 \xe2\x82\xac.bin"},
                         Row{"Firmware/fw-\xe9.bin", "Firmware/fw-\\xe9.bin"}}) {
    // A copy of the real image under the odd name, so nothing but the name differs from the other
    // uploads.
    folder.Write(row.name, ReadFileBytes(std::string(kImage)));
    CliResult result = RunCli({{"upgrade", "--image", row.name, "--router", lab::kRouterAddressA,
                                "--no-language-pack", "--json"},
                               {{"FWUPGRADE_PASSWORD", kPassword}},
                               folder.Path()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    JsonValue json = ParseOutput(result, kUpgradeSchema);
    EXPECT_EQ(json["firmware"].Str("image"), row.inJson);
  }
  // The router sees the name byte for byte.
  std::vector<JsonValue> posts = HttpTo(sims[0], "/upgrade_flash.cgi");
  // One post per row, in the order of the loop, because each run ends before the next begins.
  // Index 0 is therefore the UTF-8 name.
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].Str("file_name"), "Firmware/fw-\xc3\xa9 \xe2\x82\xac.bin");
}

// Needs no simulator: the calls print a version or are refused for their arguments, so there is no
// check for the lab.
TEST(CliConventions, VersionAndDoubleDash) {
  CliResult version = RunCli({{"--version"}, {}, {}});
  EXPECT_EQ(version.exitCode, 0);
  // Compared in full, newline included, so a script can take the line as it is.
  EXPECT_EQ(version.out, "fwupgrade-cli 1.0.0\n");
  CliResult shortForm = RunCli({{"-V"}, {}, {}});
  EXPECT_EQ(shortForm.out, version.out);
  // "--" ends the options: a word after it is not taken as one.
  CliResult ended = RunCli({{"discover", "--timeout", "1", "--", "--json"}, {}, {}});
  // "--json" after the double dash is a plain word, and discover takes none, hence the code for
  // bad arguments.
  EXPECT_EQ(ended.exitCode, 3);
  EXPECT_NE(ended.err.find("unexpected word --json for discover"), std::string::npos) << ended.err;
  // Bad arguments together with a working --json still print an object, so empty output is the
  // proof that the option was not recognised.
  EXPECT_EQ(ended.out, "");
}


// Typed at the prompt: never echoed, and the terminal gets a bar.
TEST(UpgradeLabTerminal, PromptsWithoutEchoAndDrawsABar) {
  FWU_REQUIRE_LAB();
  Sims sims;
  ASSERT_NO_FATAL_FAILURE(sims.Start({{"--pass", kPassword}}));
  WorkFolder folder;
  // Waits for the given text to show, then types the password; the last argument says whether
  // Ctrl-C is pressed instead. Neither the environment nor the options hold a password, so the
  // program has to ask.
  TerminalResult result = RunCliOnTerminal(
      {{"upgrade", "--image", kImage, "--router", lab::kRouterAddressA, "--no-language-pack"}, {}, folder.Path()},
      "Router password: ", kPassword, false);
  // Comes first because the search for the password below would also pass if the program had never
  // asked.
  EXPECT_TRUE(result.promptSeen) << result.shown;
  EXPECT_EQ(result.exitCode, 0) << result.shown;
  EXPECT_EQ(result.shown.find(kPassword), std::string::npos) << result.shown;
  // The carriage return takes the cursor back to the start of the line, so the bar is redrawn in
  // place and does not fill the screen.
  EXPECT_NE(result.shown.find("\rfirmware ["), std::string::npos) << result.shown;
  EXPECT_NE(result.shown.find("] 100%"), std::string::npos) << result.shown;
  // The password was typed without being shown, and the accepted login is the evidence that it
  // arrived complete.
  EXPECT_EQ(HttpTo(sims[0], "/upgrade_flash.cgi").at(0).Str("auth"), "ok");
}

// The prompt switches the terminal's echo off. If Ctrl-C ended the program without undoing that,
// the shell's user would go on typing without seeing a letter.
TEST(UpgradeLabTerminal, CtrlCAtThePromptGivesTheEchoBack) {
  FWU_REQUIRE_LAB();
  Sims sims;
  ASSERT_NO_FATAL_FAILURE(sims.Start({{}}));
  WorkFolder folder;
  TerminalResult result = RunCliOnTerminal(
      {{"upgrade", "--image", kImage, "--router", lab::kRouterAddressA}, {}, folder.Path()}, "Router password: ", "",
      true);
  EXPECT_TRUE(result.promptSeen) << result.shown;
  // At the prompt the process does die from the signal, unlike in the middle of an upload, where
  // it ends with 130 by itself.
  EXPECT_TRUE(result.signalled) << result.shown;
  EXPECT_TRUE(result.echoAfter);
  // Nothing may have been posted, since the password was not yet known.
  EXPECT_TRUE(HttpTo(sims[0], "/upgrade_flash.cgi").empty());
}

// Ctrl-C while the image is on its way: the bar's line ends, the program says
// what went, and exits 130 without a signal's death.
struct InterruptRow {
  const char* name;
  // 0 aims at the running upload, 1500 at the time after it, while the router holds back its
  // answer.
  std::chrono::milliseconds after;  // after the bar first showed
  // A regular expression put into the middle of a larger one, because the number of bytes sent
  // cannot be known beforehand.
  const char* said;                 // the message, as a pattern
};
void PrintTo(const InterruptRow& row, std::ostream* os) { *os << row.name; }

class InterruptLab : public ::testing::TestWithParam<InterruptRow> {};

// Covers the two messages an interrupted upload can end with: a part of the image sent, or all of
// it sent but not yet answered. Both leave it open whether the router has taken the image.
TEST_P(InterruptLab, CtrlCMidUploadSaysWhatWasSent) {
  FWU_REQUIRE_LAB();
  Sims sims;
  // The router holds its answer: the upload is still under way when Ctrl-C comes.
  ASSERT_NO_FATAL_FAILURE(sims.Start({{"--pass", kPassword, "--slow-ms", "10000"}}));
  WorkFolder folder;
  CliRun run{{"upgrade", "--image", kImage, "--router", lab::kRouterAddressA},
             {{"FWUPGRADE_PASSWORD", kPassword}},
             folder.Path()};
  // Counted from the moment the awaited text shows, here the beginning of the bar.
  run.typeAfter = GetParam().after;
  // The helper for the prompt is used for the bar: it waits for the bar's first characters, types
  // no text and then presses Ctrl-C.
  TerminalResult result = RunCliOnTerminal(run, "\rfirmware [", "", true);
  EXPECT_TRUE(result.promptSeen) << result.shown;
  // The two checks belong together: 130 is what a shell reports for death by SIGINT as well, so it
  // is also checked that the process ended by itself.
  EXPECT_FALSE(result.signalled) << result.shown;
  EXPECT_EQ(result.exitCode, 130) << result.shown;
  // The terminal echoes the key as ^C; the bar's line ends before the message.
  EXPECT_TRUE(std::regex_search(result.shown, std::regex(std::string("%(\\^C)?\r?\nfwupgrade-cli: interrupted after ") +
                                                         GetParam().said + "\r?\n")))
      << result.shown;
}

// The second row presses Ctrl-C after 1.5 s, long before the router's 10 s are over, so the image
// is out and only the answer is missing. The first row cannot know how far the upload got and
// accepts both messages.
INSTANTIATE_TEST_SUITE_P(
    Cli, InterruptLab,
    ::testing::Values(
        // At once: none, some or (on a fast link) all of it may have gone.
        InterruptRow{"AsTheBarShows", std::chrono::milliseconds(0),
                     "([0-9]+ of 393280 bytes; the router may not have the whole image|all 393280 bytes went out, "
                     "before the router answered; it may not have taken the image)"},
        InterruptRow{"WhileTheRouterHoldsItsAnswer", std::chrono::milliseconds(1500),
                     "all 393280 bytes went out, before the router answered; it may not have taken the image"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- bad arguments and files ------------------------------------------------------
struct BadRow {
  // One call that must be refused. The rows fill the fields by position, so those that write
  // `files` also spell out the two defaults before it.
  const char* name;
  std::vector<std::string> args;
  // Left empty where the password itself is the subject; the rows about images and packs pass
  // kEnvPassword.
  std::map<std::string, std::string> env;
  const char* message;
  // Set where the password is deliberately among the arguments, so that finding it on the command
  // line is no failure.
  bool passwordInArguments = false;
  // Writes odd.bin of this size first (sparse: the size without the bytes).
  std::optional<std::uintmax_t> oddImageSize{};
  std::map<std::string, std::string> files = {}; // written into the work folder first
};
void PrintTo(const BadRow& row, std::ostream* os) { *os << row.name; }

class BadArgumentsLab : public ::testing::TestWithParam<BadRow> {};

// The simulator runs although nothing should reach it: its log is the evidence that the arguments
// and files were checked before the first packet.
TEST_P(BadArgumentsLab, ExitWithThreeBeforeAnyTraffic) {
  FWU_REQUIRE_LAB();
  Sims sims;
  ASSERT_NO_FATAL_FAILURE(sims.Start({{}}));
  WorkFolder folder;
  // Tests whether a size was given, not whether it is above 0. EmptyImage gives 0 and still gets
  // its file; a row with {} gets none.
  if (GetParam().oddImageSize)
    std::filesystem::resize_file(folder.Write("odd.bin", ""), *GetParam().oddImageSize);
  for (const auto& [name, bytes] : GetParam().files) folder.Write(name, bytes);
  std::vector<std::string> args = GetParam().args;
  args.push_back("--json");
  CliResult result = RunCli({args, GetParam().env, folder.Path()});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
  // Also a refused call must print an object when --json is given, so a script can read the reason
  // without parsing standard error.
  std::optional<JsonValue> json = JsonValue::Parse(result.out);
  ASSERT_TRUE(json) << result.out;
  EXPECT_EQ(json->Int("exit_code"), 3);
  EXPECT_EQ(json->Str("error").empty(), false);
  // Negated, because the row says "the password is there" while the function asks "should it be
  // searched for".
  ExpectPasswordNowhere(result, !GetParam().passwordInArguments);
  // Looks for both kinds of traffic, discovery over UDP and uploads over HTTP, without regard to
  // content, so one stray request is enough to fail.
  EXPECT_TRUE(sims[0].EventsWhere([](const JsonValue& e) { return e.Is("event", "udp") || e.Is("event", "http"); })
                  .empty());
}

// Shared by the rows that test something else, so that a missing password cannot be the reason for
// their refusal.
const std::map<std::string, std::string> kEnvPassword{{"FWUPGRADE_PASSWORD", kPassword}};

// Each message is unique to its cause, since the exit code is 3 throughout and could not tell the
// rows apart. The large sizes are shifts: 3 << 30 is 3221225472 bytes and 5 << 30 is 5368709120.
// Both need the ull suffix, as they do not fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Cli, BadArgumentsLab,
    ::testing::Values(
        BadRow{"PasswordOnTheCommandLine", {"upgrade", "--image", kImage, "--password", kPassword}, {},
               "--password is not accepted", true},
        BadRow{"NoPasswordAndNoTerminal", {"upgrade", "--image", kImage}, {}, "no password"},
        BadRow{"UnreadablePasswordFile", {"upgrade", "--image", kImage, "--password-file", "missing.pw"}, {},
               "cannot read the password file"},
        BadRow{"MissingImage", {"upgrade", "--image", "missing.bin"}, kEnvPassword,
               "cannot read the image file missing.bin: No such file or directory"},
        BadRow{"ImageIsAFolder", {"upgrade", "--image", "Firmware"}, kEnvPassword,
               "cannot read the image file Firmware: Is a directory"},
        // No firmware, or more than the request's length field can announce.
        BadRow{"EmptyImage", {"upgrade", "--image", "odd.bin"}, kEnvPassword,
               "the firmware image odd.bin is empty (0 bytes)", false, 0},
        BadRow{"ImageOver2GiB", {"upgrade", "--image", "odd.bin"}, kEnvPassword,
               "the firmware image odd.bin is too large to send: 3221225472 bytes", false, 3ull << 30},
        BadRow{"ImageOver4GiB", {"upgrade", "--image", "odd.bin"}, kEnvPassword,
               "the firmware image odd.bin is too large to send: 5368709120 bytes", false, 5ull << 30},
        BadRow{"MissingPack", {"upgrade", "--image", kImage, "--language-pack", "missing.lang"}, kEnvPassword,
               "cannot read the language pack missing.lang: No such file or directory"},
        BadRow{"EmptyPasswordFile", {"upgrade", "--image", kImage, "--password-file", "empty.pw"}, {},
               "the password file empty.pw has no password on its first line", false, {}, {{"empty.pw", ""}}},
        BadRow{"QuoteInImageName", {"upgrade", "--image", "fw\"x.bin"}, kEnvPassword,
               "the image's file name holds a double quote, CR or LF", false, {}, {{"fw\"x.bin", "image"}}},
        BadRow{"LineFeedInImageName", {"upgrade", "--image", "fw\nx.bin"}, kEnvPassword,
               "the image's file name holds a double quote, CR or LF", false, {}, {{"fw\nx.bin", "image"}}},
        BadRow{"QuoteInPackName", {"upgrade", "--image", kImage, "--language-pack", "p\"ack.lang"}, kEnvPassword,
               "the language pack's file name holds a double quote", false, {}, {{"p\"ack.lang", "pack"}}},
        BadRow{"RouterTwice",
               {"upgrade", "--image", kImage, "--router", lab::kRouterAddressA, "--router", lab::kRouterAddressB},
               kEnvPassword, "--router is given twice"},
        BadRow{"LeadingZerosInAddress", {"upgrade", "--image", kImage, "--router", "198.051.100.001"}, kEnvPassword,
               "without leading zeros (such as 192.0.2.1), not 198.051.100.001"},
        BadRow{"MistypedCommand", {"upgarde", "--image", kImage}, {}, "unknown command upgarde"},
        BadRow{"UnknownOption", {"discover", "--frobnicate"}, {}, "unknown option --frobnicate"},
        BadRow{"BadTimeout", {"discover", "--timeout", "-1"}, {}, "--timeout wants"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fwu::cli_test
