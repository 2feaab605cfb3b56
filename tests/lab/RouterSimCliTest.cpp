// router-sim's command line: bad input ends with a clear message and exit
// code 2; a port it cannot take ends with the reason and exit code 1.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/lab/SimClient.h"
#include "tests/support/lab/Lab.h"

namespace fwu::lab::test {
namespace {

struct Outcome {
  int exitCode = -1;
  std::string stderrText;
};

// Runs router-sim in the foreground with its error output captured.
Outcome RunSim(const std::vector<std::string>& args) {
  std::vector<std::string> text{RouterSim::ExecutablePath()};
  text.insert(text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : text) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int err[2];
  if (pipe2(err, O_CLOEXEC) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(err[1], STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(err[1]);
  Outcome outcome;
  char buffer[1024];
  ssize_t n;
  while ((n = read(err[0], buffer, sizeof buffer)) > 0) outcome.stderrText.append(buffer, static_cast<std::size_t>(n));
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

struct BadOptionRow {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

class BadOptionTest : public ::testing::TestWithParam<BadOptionRow> {};

TEST_P(BadOptionTest, ExitsWithAMessageThatNamesTheProblem) {
  const Outcome outcome = RunSim(GetParam().args);
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_NE(outcome.stderrText.find(GetParam().message), std::string::npos) << outcome.stderrText;
}

INSTANTIATE_TEST_SUITE_P(
    RouterSim, BadOptionTest,
    ::testing::Values(
        BadOptionRow{"BuildNotANumber", {"--build", "x12"}, "--build: expected a number 0..65535, got 'x12'"},
        BadOptionRow{"BuildTooLarge", {"--build", "65536"}, "--build: expected a number 0..65535"},
        BadOptionRow{"NegativePort", {"--udp-port", "-1"}, "--udp-port: expected a port"},
        BadOptionRow{"ShortDeviceId", {"--device-id", "00:11:22"}, "--device-id: expected six hex bytes"},
        BadOptionRow{"UnknownDecoy", {"--decoy", "kind,size"}, "--decoy: expected kind, status or sequence"},
        BadOptionRow{"VerdictOutOfRange", {"--lang-verdict", "4"}, "--lang-verdict: expected none, 1, 2 or 3"},
        BadOptionRow{"StatusOutOfRange", {"--lang-status", "99"}, "--lang-status: expected an HTTP status"},
        BadOptionRow{"PasswordTooLong", {"--password", std::string(426, 'p')}, "--password: expected at most 425 bytes"},
        BadOptionRow{"MissingValue", {"--build"}, "option --build needs a value"},
        BadOptionRow{"UnknownOption", {"--frobnicate"}, "unknown option --frobnicate"},
        BadOptionRow{"StrayArgument", {"extra"}, "unexpected argument 'extra'"},
        BadOptionRow{"RawWithoutFolder", {"--save-raw"}, "--save-raw needs --out-dir"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RouterSimCli, APortInUseEndsWithTheReason) {
  auto first = StartOnLoopback({});
  ASSERT_TRUE(first);
  const Outcome second = RunSim({"--udp-port", "0", "--http-bind", "127.0.0.1", "--http-port",
                                 std::to_string(first->HttpPort())});
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_NE(second.stderrText.find("bind 127.0.0.1:" + std::to_string(first->HttpPort())), std::string::npos)
      << second.stderrText;
}

TEST(RouterSimCli, BindToAnAddressNoInterfaceHoldsIsRefused) {
  const Outcome outcome = RunSim({"--udp-port", "0", "--http-port", "0", "--http-bind", "127.0.0.1",
                                  "--bind", "203.0.113.77"});
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(outcome.stderrText.find("--bind 203.0.113.77: no local interface holds this address"), std::string::npos)
      << outcome.stderrText;
}

}  // namespace
}  // namespace fwu::lab::test
