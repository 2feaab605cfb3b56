#pragma once
// Everything router-sim can be told on its command line.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace routersim {

// A wrong discovery reply sent before the real one.
enum class Decoy { Kind, Status, Sequence };

enum class LangAuth { None, Basic };

struct SimOptions {
  // Detection service.
  std::uint16_t udpPort = 916;
  std::string udpBind;  // empty: every interface
  std::uint16_t build = 12;
  // The build answered once a firmware upload was taken (the router "restarted").
  std::optional<std::uint16_t> buildAfterUpgrade;
  std::array<std::uint8_t, 6> deviceId{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
  std::string password;
  std::uint8_t language = 1;
  std::uint16_t setStatus = 0;
  unsigned ignoreFirst = 0;
  unsigned replyDelayMs = 0;
  std::vector<Decoy> decoys;
  std::string secondFrom;
  bool oversize = false;
  bool silent = false;

  // Web server.
  std::uint16_t httpPort = 80;
  std::string httpBind = "0.0.0.0";
  std::string user = "admin";
  std::string pass = "admin";
  std::optional<int> firmwareStatus;
  LangAuth langAuth = LangAuth::None;
  std::string langUser = "admin";
  std::string langPass = "admin";
  int langVerdict = 0;  // 0: no marker
  int langStatus = 200;
  bool gzip = false;
  std::string outDir;
  bool saveRaw = false;
  std::optional<std::uint64_t> dropAfter;
  bool neverAnswer = false;
  unsigned slowMs = 0;
  // Benchmarks: bodies are counted, never kept, parsed or hashed.
  bool discard = false;

  std::string logPath;  // empty: standard output
};

// Longest password text that still leaves its terminator inside the record
// (it must end by record offset 467).
constexpr std::size_t kMaxPasswordLength = 425;

enum class ParseOutcome { Run, Help, Error };

ParseOutcome ParseOptions(int argc, char** argv, SimOptions& options, std::string& error);
const char* UsageText();

}  // namespace routersim
