#include "tests/cli/CliProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace fwu::cli_test {

std::string CliPath() {
  return (fs::read_symlink("/proc/self/exe").parent_path() / "fwupgrade-cli").string();
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

namespace {

std::string CommandLineOf(pid_t pid) {
  std::string text = ReadFileBytes("/proc/" + std::to_string(pid) + "/cmdline");
  for (char& c : text)
    if (c == '\0') c = ' ';
  return text;
}

void Drain(int fd, std::string& into, bool& open) {
  char buffer[4096];
  ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0)
    into.append(buffer, static_cast<size_t>(n));
  else if (n == 0 || (errno != EINTR && errno != EAGAIN))
    open = false;
}

}  // namespace

CliResult RunCli(const CliRun& run) {
  std::string folder = run.folder.empty() ? fs::current_path().string() : run.folder;
  std::vector<std::string> argText{CliPath()};
  argText.insert(argText.end(), run.args.begin(), run.args.end());
  std::map<std::string, std::string> env{{"PATH", "/usr/bin:/bin"},
                                         {"HOME", folder},
                                         {"TMPDIR", folder},
                                         {"XDG_RUNTIME_DIR", folder},
                                         {"XDG_CACHE_HOME", folder},
                                         {"XDG_CONFIG_HOME", folder}};
  for (const auto& [key, value] : run.env) env[key] = value;
  std::vector<std::string> envText;
  for (const auto& [key, value] : env) envText.push_back(key + "=" + value);
  std::vector<char*> argv, envp;
  for (std::string& a : argText) argv.push_back(a.data());
  for (std::string& e : envText) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);

  int out[2], err[2];
  CliResult result;
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return result;
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    chdir(folder.c_str());
    int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  // The arguments as every user of the computer can list them, once the
  // child runs the program (before, /proc shows the test's own).
  for (int i = 0; i < 1000 && result.commandLineSeen.find(argText[0]) != 0; ++i) {
    result.commandLineSeen = CommandLineOf(pid);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }

  bool outOpen = true, errOpen = true;
  while (outOpen || errOpen) {
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int ready = poll(fds, 2, 200);
    if (std::chrono::steady_clock::now() - start > run.limit) {
      kill(pid, SIGKILL);
      break;
    }
    if (ready <= 0) continue;
    if (outOpen && (fds[0].revents & (POLLIN | POLLHUP))) Drain(out[0], result.out, outOpen);
    if (errOpen && (fds[1].revents & (POLLIN | POLLHUP))) Drain(err[0], result.err, errOpen);
  }
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

namespace {

struct ExecText {
  std::vector<std::string> args, env;
  std::vector<char*> argv, envp;
};

void FillExec(const CliRun& run, const std::string& folder, ExecText& text) {
  text.args = {CliPath()};
  text.args.insert(text.args.end(), run.args.begin(), run.args.end());
  std::map<std::string, std::string> env{{"PATH", "/usr/bin:/bin"}, {"HOME", folder}, {"TMPDIR", folder},
                                         {"XDG_RUNTIME_DIR", folder}, {"TERM", "xterm"}};
  for (const auto& [key, value] : run.env) env[key] = value;
  for (const auto& [key, value] : env) text.env.push_back(key + "=" + value);
  for (std::string& a : text.args) text.argv.push_back(a.data());
  for (std::string& e : text.env) text.envp.push_back(e.data());
  text.argv.push_back(nullptr);
  text.envp.push_back(nullptr);
}

}  // namespace

TerminalResult RunCliOnTerminal(const CliRun& run, const std::string& prompt, const std::string& typed,
                                bool interrupt) {
  TerminalResult result;
  ExecText text;
  FillExec(run, run.folder.empty() ? fs::current_path().string() : run.folder, text);
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return result;
  if (pid == 0) {
    if (!run.folder.empty()) chdir(run.folder.c_str());
    execve(text.argv[0], text.argv.data(), text.envp.data());
    _exit(127);
  }
  auto start = std::chrono::steady_clock::now();
  std::optional<std::chrono::steady_clock::time_point> typeAt;
  while (std::chrono::steady_clock::now() - start < run.limit) {
    if (typeAt && std::chrono::steady_clock::now() >= *typeAt) {
      typeAt.reset();
      if (interrupt) {
        char ctrlC = 3;
        write(master, &ctrlC, 1);
      } else {
        std::string line = typed + "\n";
        write(master, line.data(), line.size());
      }
    }
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, typeAt ? 20 : 200) <= 0) continue;
    char buffer[4096];
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the program has closed its side
    result.shown.append(buffer, static_cast<size_t>(n));
    if (!result.promptSeen && result.shown.find(prompt) != std::string::npos) {
      result.promptSeen = true;
      typeAt = std::chrono::steady_clock::now() + run.typeAfter;
    }
  }
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  termios settings{};
  if (tcgetattr(master, &settings) == 0) result.echoAfter = (settings.c_lflag & ECHO) != 0;
  close(master);
  result.signalled = WIFSIGNALED(status);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

WorkFolder::WorkFolder() {
  std::string pattern = (fs::temp_directory_path() / "fwu-cli-XXXXXX").string();
  m_path = mkdtemp(pattern.data()) ? pattern : std::string();
  fs::path firmware = fs::read_symlink("/proc/self/exe").parent_path() / "Firmware";
  fs::create_directories(fs::path(m_path) / "Firmware");
  for (const auto& entry : fs::directory_iterator(firmware))
    fs::copy_file(entry.path(), fs::path(m_path) / "Firmware" / entry.path().filename());
}

WorkFolder::~WorkFolder() {
  std::error_code ignored;
  if (!m_path.empty() && !std::getenv("FWU_KEEP_SIM_FILES")) fs::remove_all(m_path, ignored);
}

std::string WorkFolder::Write(const std::string& name, const std::string& bytes) const {
  std::string path = (fs::path(m_path) / name).string();
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::vector<std::string> WorkFolder::FilesContaining(const std::string& needle, const std::string& skip) const {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(m_path)) {
    if (!entry.is_regular_file() || entry.path().string() == skip) continue;
    if (ReadFileBytes(entry.path().string()).find(needle) != std::string::npos) found.push_back(entry.path().string());
  }
  return found;
}

}  // namespace fwu::cli_test
