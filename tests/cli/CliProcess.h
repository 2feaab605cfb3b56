// Runs fwupgrade-cli as a child process, as a script would: its own session
// (no controlling terminal, so no password prompt can wait), the environment
// given, both outputs captured, and its argument list read from /proc while
// it runs.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fwu::cli_test {

struct CliResult {
  int exitCode = -1;
  std::string out;
  std::string err;
  std::chrono::milliseconds elapsed{0};
  // /proc/<pid>/cmdline, NULs turned into spaces, read as soon as it runs the program.
  std::string commandLineSeen;
};

struct CliRun {
  std::vector<std::string> args;
  // Added to a minimal environment (PATH, HOME and the run-time folders point
  // into `folder`); the caller's own environment is not passed on.
  std::map<std::string, std::string> env;
  std::string folder; // working folder; empty: the test's own
  std::chrono::seconds limit{120};
  // On a terminal: how long after the prompt showed to type (or press Ctrl-C).
  std::chrono::milliseconds typeAfter{0};
};

// The program on a terminal of its own (a pseudo-terminal as its controlling
// terminal and all three standard streams): once `prompt` shows, `typed` and
// a line end are typed, or, with interrupt, Ctrl-C is pressed instead. `out`
// is everything the terminal showed; `echoAfter` whether the terminal echoes
// again once the program has ended.
struct TerminalResult {
  int exitCode = -1;
  bool signalled = false;
  std::string shown;
  bool promptSeen = false;
  bool echoAfter = false;
};
TerminalResult RunCliOnTerminal(const CliRun& run, const std::string& prompt, const std::string& typed,
                                bool interrupt);

// fwupgrade-cli beside the test binary.
std::string CliPath();
CliResult RunCli(const CliRun& run);

// A fresh folder with Firmware/ holding copies of the three packs and the
// sample image from beside the test binary; removed by the destructor.
class WorkFolder {
 public:
  WorkFolder();
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const std::string& Path() const { return m_path; }
  std::string Write(const std::string& name, const std::string& bytes) const;
  // Every file under the folder whose bytes contain `needle`, except `skip`.
  std::vector<std::string> FilesContaining(const std::string& needle, const std::string& skip = {}) const;

 private:
  std::string m_path;
};

std::string ReadFileBytes(const std::string& path);

}  // namespace fwu::cli_test
