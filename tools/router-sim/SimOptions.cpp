/*
 * Turns the command line into a SimOptions value, or into one line of text that says what was
 * wrong. ParseOptions lets getopt_long walk the arguments and hands each recognised option to
 * Apply, which checks the value, stores it and returns an empty string, or returns a description
 * of what it expected. Rules that involve two options are checked after the walk, when the order
 * of the arguments no longer matters. Options are written as they are read, so after an error the
 * structure may be partly filled. A new option needs an id, a table row, a case in Apply and a
 * line in the usage text.
 */
#include "tools/router-sim/SimOptions.h"

#include <getopt.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace routersim {

namespace {

// The ids start at 1000 to stay clear of the character codes getopt_long returns itself:
// ParseOptions compares the same result with '?' and ':', which are 63 and 58.
enum OptionId {
  kUdpPort = 1000, kBind, kBuild, kBuildAfterUpgrade, kDeviceId, kPassword, kLanguage, kSetStatus, kIgnoreFirst,
  kReplyDelay, kDecoy, kSecondFrom, kOversize, kSilent,
  kHttpPort, kHttpBind, kUser, kPass, kFirmwareStatus, kLangAuth, kLangUser, kLangPass,
  kLangVerdict, kLangStatus, kGzip, kOutDir, kSaveRaw, kDropAfter, kNeverAnswer, kSlowMs,
  kDiscard, kLog, kHelp
};

// The null third field makes getopt_long return the id in the fourth. The row of zeros ends the
// table both for getopt_long and for the loop in NameOf, so it must stay last.
const option kLongOptions[] = {
    {"udp-port", required_argument, nullptr, kUdpPort},
    {"bind", required_argument, nullptr, kBind},
    {"build", required_argument, nullptr, kBuild},
    {"build-after-upgrade", required_argument, nullptr, kBuildAfterUpgrade},
    {"device-id", required_argument, nullptr, kDeviceId},
    {"password", required_argument, nullptr, kPassword},
    {"language", required_argument, nullptr, kLanguage},
    {"set-status", required_argument, nullptr, kSetStatus},
    {"ignore-first", required_argument, nullptr, kIgnoreFirst},
    {"reply-delay-ms", required_argument, nullptr, kReplyDelay},
    {"decoy", required_argument, nullptr, kDecoy},
    {"second-from", required_argument, nullptr, kSecondFrom},
    {"oversize", no_argument, nullptr, kOversize},
    {"silent", no_argument, nullptr, kSilent},
    {"http-port", required_argument, nullptr, kHttpPort},
    {"http-bind", required_argument, nullptr, kHttpBind},
    {"user", required_argument, nullptr, kUser},
    {"pass", required_argument, nullptr, kPass},
    {"firmware-status", required_argument, nullptr, kFirmwareStatus},
    {"lang-auth", required_argument, nullptr, kLangAuth},
    {"lang-user", required_argument, nullptr, kLangUser},
    {"lang-pass", required_argument, nullptr, kLangPass},
    {"lang-verdict", required_argument, nullptr, kLangVerdict},
    {"lang-status", required_argument, nullptr, kLangStatus},
    {"gzip", no_argument, nullptr, kGzip},
    {"out-dir", required_argument, nullptr, kOutDir},
    {"save-raw", no_argument, nullptr, kSaveRaw},
    {"drop-after", required_argument, nullptr, kDropAfter},
    {"never-answer", no_argument, nullptr, kNeverAnswer},
    {"slow-ms", required_argument, nullptr, kSlowMs},
    {"discard", no_argument, nullptr, kDiscard},
    {"log", required_argument, nullptr, kLog},
    {"help", no_argument, nullptr, kHelp},
    {nullptr, 0, nullptr, 0}};

// Defaults and limits appear here as plain text that nothing ties to the code, so a change to
// either has to be repeated here.
const char kUsage[] =
    "usage: router-sim [OPTION...]\n"
    "Plays the router for the lab: a detection service on UDP and a web server\n"
    "with /upgrade_flash.cgi and /upload_lang.cgi. Logs one JSON object per line\n"
    "and prints \"router-sim ready ...\" once every socket is bound. Stops on\n"
    "SIGTERM or SIGINT.\n"
    "\n"
    "Detection service:\n"
    "  --udp-port N          UDP port (default 916; 0 picks a free one)\n"
    "  --bind ADDR           listen only on the interface that holds ADDR and\n"
    "                        answer from ADDR (default: every interface, each\n"
    "                        reply from the address the request came in on)\n"
    "  --build N             firmware build in the record (default 12)\n"
    "  --build-after-upgrade N  the build once an authorised firmware upload succeeded\n"
    "  --device-id ID        six bytes as 00:11:22:33:44:55 (the default)\n"
    "  --password TEXT       password text at record offset 42 (default empty,\n"
    "                        at most 425 bytes)\n"
    "  --language N          language byte at record offset 468 (default 1)\n"
    "  --set-status N        status of every set reply (default 0)\n"
    "  --ignore-first N      leave the first N discovery requests unanswered\n"
    "  --reply-delay-ms N    wait N ms before answering\n"
    "  --decoy KIND          first send a wrong reply: kind (record kind 5),\n"
    "                        status (status 1) or sequence (sequence - 1);\n"
    "                        repeat or separate by commas for several\n"
    "  --second-from ADDR    after the real reply send the same reply again from\n"
    "                        the local address ADDR\n"
    "  --oversize            first send a 600-byte datagram (the real reply\n"
    "                        followed by padding)\n"
    "  --silent              never answer (requests are still logged)\n"
    "\n"
    "Web server:\n"
    "  --http-port N         TCP port (default 80; 0 picks a free one)\n"
    "  --http-bind ADDR      listen address (default 0.0.0.0)\n"
    "  --user NAME, --pass TEXT\n"
    "                        Basic credentials of /upgrade_flash.cgi\n"
    "                        (default admin / admin)\n"
    "  --firmware-status N   status of an authorised firmware reply (default 200)\n"
    "  --lang-auth MODE      none (default) or basic: /upload_lang.cgi answers 401\n"
    "                        with a Basic challenge until the right credentials come\n"
    "  --lang-user NAME, --lang-pass TEXT\n"
    "                        credentials of /upload_lang.cgi (default admin / admin)\n"
    "  --lang-verdict V      none (default), 1, 2 or 3: the AutoUpgradeRet marker\n"
    "                        in the language-pack reply\n"
    "  --lang-status N       status of an authorised language-pack reply (200)\n"
    "  --gzip                compress replies when the client accepts gzip\n"
    "                        (or deflate)\n"
    "  --out-dir DIR         save uploaded files there, as NNN-<last name part>\n"
    "  --save-raw            also save each whole request as request-NNN.raw\n"
    "  --drop-after N        close the connection after N body bytes\n"
    "  --never-answer        read the request, then hold the connection without a\n"
    "                        reply until the client closes it\n"
    "  --slow-ms N           wait N ms before replying\n"
    "  --discard             count request bodies without keeping, parsing or\n"
    "                        hashing them (a receiver for benchmarks)\n"
    "\n"
    "  --log FILE            log to FILE (default: standard output)\n"
    "  --help                show this text\n";

// Accepts a whole decimal number from 0 to max. On failure out keeps its old value, and the caller
// supplies the error text.
bool ParseNumber(const char* text, std::uint64_t max, std::uint64_t& out) {
  // The signs are refused up front because strtoull takes them: it would turn -1 into the largest
  // 64-bit value instead of failing.
  if (text == nullptr || *text == '\0' || *text == '-' || *text == '+') return false;
  // strtoull sets errno on overflow but does not clear it on success, so an old value would look
  // like a failure.
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  // The three tests catch different input: a number beyond 64 bits sets errno, 12x leaves end on
  // the x, and 70000 with a max of 65535 is simply too large. Text without digits leaves end at
  // its start and fails the second test.
  if (errno != 0 || *end != '\0' || value > max) return false;
  out = value;
  return true;
}

// Six pairs of digits and five colons make 17 characters, so after this length check the indexes
// below stay inside the text. Bytes before a bad one have already been written when it returns
// false.
bool ParseDeviceId(std::string_view text, std::array<std::uint8_t, 6>& out) {
  if (text.size() != 17) return false;
  for (int i = 0; i < 6; ++i) {
    // Byte i starts at i * 3, with its colon just before: for i = 1 the colon is at 2 and the
    // digits are at 3 and 4.
    if (i > 0 && text[i * 3 - 1] != ':') return false;
    unsigned value = 0;
    for (int k = 0; k < 2; ++k) {
      const char c = text[i * 3 + k];
      unsigned digit;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else return false;
      // The first digit ends up in the high half: 4f gives 4, then 4 * 16 + 15 = 79.
      value = value * 16 + digit;
    }
    out[i] = static_cast<std::uint8_t>(value);
  }
  return true;
}

// Appends to out instead of replacing it, which is how a repeated --decoy adds to the earlier
// ones. Order and duplicates are kept.
bool ParseDecoys(std::string_view text, std::vector<Decoy>& out) {
  while (true) {
    const std::size_t comma = text.find(',');
    // Without a comma the count is npos and substr takes all that is left. An empty name matches
    // nothing, so both an empty list and a trailing comma, as in kind, are refused.
    const std::string_view name = text.substr(0, comma);
    if (name == "kind") out.push_back(Decoy::Kind);
    else if (name == "status") out.push_back(Decoy::Status);
    else if (name == "sequence") out.push_back(Decoy::Sequence);
    else return false;
    if (comma == std::string_view::npos) return true;
    text.remove_prefix(comma + 1);
  }
}

// Applies one option; on a bad value returns what was expected.
std::string Apply(int id, const char* arg, SimOptions& o) {
  std::uint64_t n = 0;
  // Leaves the parsed number in n for the case that called it. Cases for options without a value
  // must not use arg, which is null for them.
  auto number = [&](std::uint64_t max) { return ParseNumber(arg, max, n); };
  switch (id) {
    case kUdpPort: if (!number(65535)) return "a port 0..65535"; o.udpPort = n; break;
    case kBind: o.udpBind = arg; break;
    case kBuild: if (!number(65535)) return "a number 0..65535"; o.build = n; break;
    case kBuildAfterUpgrade:
      // The limit is also what makes the cast below lossless, since 65535 is the largest 16-bit
      // value.
      if (!number(65535)) return "a number 0..65535";
      o.buildAfterUpgrade = static_cast<std::uint16_t>(n);
      break;
    case kDeviceId: if (!ParseDeviceId(arg, o.deviceId)) return "six hex bytes like 00:11:22:33:44:55"; break;
    case kPassword:
      // By the usage text the password starts at offset 42 and the language byte is at 468; 425
      // bytes fill offsets 42 to 466 and so end before it. The message repeats the number and has
      // to follow the constant.
      if (std::string_view(arg).size() > kMaxPasswordLength) return "at most 425 bytes";
      if (std::string_view(arg).find('\0') != std::string_view::npos) return "text without zero bytes";
      o.password = arg;
      break;
    case kLanguage: if (!number(255)) return "a number 0..255"; o.language = n; break;
    case kSetStatus: if (!number(65535)) return "a number 0..65535"; o.setStatus = n; break;
    case kIgnoreFirst: if (!number(1000000)) return "a count"; o.ignoreFirst = n; break;
    case kReplyDelay: if (!number(600000)) return "milliseconds 0..600000"; o.replyDelayMs = n; break;
    case kDecoy: if (!ParseDecoys(arg, o.decoys)) return "kind, status or sequence"; break;
    case kSecondFrom: o.secondFrom = arg; break;
    case kOversize: o.oversize = true; break;
    case kSilent: o.silent = true; break;
    case kHttpPort: if (!number(65535)) return "a port 0..65535"; o.httpPort = n; break;
    case kHttpBind: o.httpBind = arg; break;
    case kUser: o.user = arg; break;
    case kPass: o.pass = arg; break;
    case kFirmwareStatus:
      // The order of the tests matters: n holds the parsed value only once number has run. 99
      // passes the first test and fails the second.
      if (!number(599) || n < 100) return "an HTTP status 100..599";
      o.firmwareStatus = static_cast<int>(n);
      break;
    case kLangAuth:
      if (std::string_view(arg) == "none") o.langAuth = LangAuth::None;
      else if (std::string_view(arg) == "basic") o.langAuth = LangAuth::Basic;
      else return "none or basic";
      break;
    case kLangUser: o.langUser = arg; break;
    case kLangPass: o.langPass = arg; break;
    case kLangVerdict:
      // "none" is stored as 0, but a typed 0 is refused: it passes number(3) and then fails n >=
      // 1.
      if (std::string_view(arg) == "none") o.langVerdict = 0;
      else if (number(3) && n >= 1) o.langVerdict = static_cast<int>(n);
      else return "none, 1, 2 or 3";
      break;
    case kLangStatus:
      if (!number(599) || n < 100) return "an HTTP status 100..599";
      o.langStatus = static_cast<int>(n);
      break;
    case kGzip: o.gzip = true; break;
    case kOutDir: o.outDir = arg; break;
    case kSaveRaw: o.saveRaw = true; break;
    // With this limit only text that is no number, or one beyond 64 bits, is refused.
    case kDropAfter: if (!number(UINT64_MAX)) return "a byte count"; o.dropAfter = n; break;
    case kNeverAnswer: o.neverAnswer = true; break;
    case kSlowMs: if (!number(600000)) return "milliseconds 0..600000"; o.slowMs = n; break;
    case kDiscard: o.discard = true; break;
    case kLog: o.logPath = arg; break;
    // Reached when an id has a table row but no case here, so a forgotten case shows up as an
    // error instead of being ignored.
    default: return "a known option";
  }
  // The empty string means the value was accepted, so no error text above may be empty.
  return {};
}

// Error messages take the name from the table because getopt_long also accepts unambiguous
// abbreviations: a bad value given to --slow is reported under --slow-ms.
const char* NameOf(int id) {
  for (const option* o = kLongOptions; o->name != nullptr; ++o) {
    if (o->val == id) return o->name;
  }
  return "?";
}

}  // namespace

const char* UsageText() { return kUsage; }

ParseOutcome ParseOptions(int argc, char** argv, SimOptions& options, std::string& error) {
  // getopt_long keeps its position in globals, so the scan is set back to the first argument, and
  // two threads must not parse at once. Clearing opterr stops it from printing messages of its
  // own, as the text is returned in error.
  optind = 1;
  opterr = 0;
  while (true) {
    // There are no short options. The leading colon makes a missing value come back as ':' instead
    // of '?', which lets the two cases below give different messages.
    const int id = getopt_long(argc, argv, ":", kLongOptions, nullptr);
    if (id == -1) break;
    // Returns at once, so arguments after --help are not checked, while a bad value before it is
    // still reported as an error.
    if (id == kHelp) return ParseOutcome::Help;
    if (id == '?') {
      error = std::string("unknown option ") + argv[optind - 1];
      return ParseOutcome::Error;
    }
    if (id == ':') {
      error = std::string("option ") + argv[optind - 1] + " needs a value";
      return ParseOutcome::Error;
    }
    const std::string expected = Apply(id, optarg, options);
    // optarg is null for options that take no value, hence the test before it is put into the
    // text.
    if (!expected.empty()) {
      error = std::string("--") + NameOf(id) + ": expected " + expected + ", got '" +
              (optarg != nullptr ? optarg : "") + "'";
      return ParseOutcome::Error;
    }
  }
  // GNU getopt_long normally moves arguments that are not options to the end, so optind now points
  // at the first of them.
  if (optind < argc) {
    error = std::string("unexpected argument '") + argv[optind] + "'";
    return ParseOutcome::Error;
  }
  // Checked only after the loop because --out-dir may come after --save-raw. An --out-dir with an
  // empty value counts as not given.
  if (options.saveRaw && options.outDir.empty()) {
    error = "--save-raw needs --out-dir";
    return ParseOutcome::Error;
  }
  return ParseOutcome::Run;
}

}  // namespace routersim
