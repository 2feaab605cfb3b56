#pragma once
// router-sim as a child process of a test: started in the lab's router
// namespace or in the test's own one (loopback tests), ready before Start
// returns, stopped on every path (SIGTERM, then SIGKILL; also when the test
// process dies). Each run gets a fresh folder for the log and the uploads.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/lab/JsonValue.h"

namespace fwu::lab {

enum class Where { RouterNamespace, ThisNamespace };

class RouterSim {
 public:
  using Predicate = std::function<bool(const JsonValue&)>;

  // Starts router-sim with args, to which it adds --log and --out-dir of its
  // own folder. Null, with the reason in error, when it did not come up.
  static std::unique_ptr<RouterSim> Start(const std::vector<std::string>& args, Where where, std::string* error);

  // The executable: $FWU_ROUTER_SIM, else router-sim beside the test binary.
  static std::string ExecutablePath();

  ~RouterSim();
  RouterSim(const RouterSim&) = delete;
  RouterSim& operator=(const RouterSim&) = delete;

  // Stops it and returns its exit code (0 after a clean stop); -1 when it had
  // to be killed. Later calls return the same code.
  int Stop();

  pid_t Pid() const { return m_pid; }
  std::uint16_t UdpPort() const { return m_udpPort; }
  std::uint16_t HttpPort() const { return m_httpPort; }
  const std::string& OutDir() const { return m_outDir; }
  const std::string& LogPath() const { return m_logPath; }

  std::vector<std::string> LogLines() const;
  // Every log line parsed; a line that does not parse fails the test.
  std::vector<JsonValue> Events() const;
  std::vector<JsonValue> EventsWhere(const Predicate& match) const;
  // Waits for the first event that matches; nullopt after the timeout.
  std::optional<JsonValue> WaitForEvent(const Predicate& match,
                                        std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

 private:
  RouterSim() = default;

  pid_t m_pid = -1;
  std::optional<int> m_exitCode;
  std::string m_dir;
  std::string m_logPath;
  std::string m_outDir;
  std::uint16_t m_udpPort = 0;
  std::uint16_t m_httpPort = 0;
};

}  // namespace fwu::lab
