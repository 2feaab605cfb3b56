// router-sim: the router the wizard talks to, for the lab and its tests.

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "tools/router-sim/EventLog.h"
#include "tools/router-sim/HttpService.h"
#include "tools/router-sim/SimOptions.h"
#include "tools/router-sim/UdpService.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "router-sim: %s\n", message.c_str());
  return 1;
}

// SIGTERM and SIGINT arrive through a descriptor the main loop polls; they are
// blocked first so that no connection thread is ever interrupted by them.
int OpenSignalFd() {
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  return signalfd(-1, &stopSignals, SFD_CLOEXEC);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace routersim;
  SimOptions options;
  std::string error;
  switch (ParseOptions(argc, argv, options, error)) {
    case ParseOutcome::Help:
      std::fputs(UsageText(), stdout);
      return 0;
    case ParseOutcome::Error:
      std::fprintf(stderr, "router-sim: %s\n(try router-sim --help)\n", error.c_str());
      return 2;
    case ParseOutcome::Run:
      break;
  }

  const int signalFd = OpenSignalFd();
  if (signalFd < 0) return Fail("signalfd failed");
  EventLog log;
  if (!log.Open(options.logPath, error)) return Fail(error);
  UdpService udp(options, log);
  if (!udp.Open(error)) return Fail(error);
  HttpService http(options, log);
  if (!http.Open(error)) return Fail(error);

  const std::string ready = "router-sim ready udp=" + udp.ListenText() + " http=" + http.ListenText();
  log.Write("ready", JsonObject().Str("message", ready).Str("udp", udp.ListenText()).Str("http", http.ListenText()));
  if (!log.ToStdout()) {
    std::printf("%s\n", ready.c_str());
    std::fflush(stdout);
  }

  while (true) {
    pollfd fds[3] = {{signalFd, POLLIN, 0}, {udp.Fd(), POLLIN, 0}, {http.Fd(), POLLIN, 0}};
    if (poll(fds, 3, udp.MillisecondsToNextSend()) < 0) continue;
    if (fds[0].revents != 0) break;
    if (fds[1].revents != 0) udp.OnReadable();
    udp.SendDue();
    if (fds[2].revents != 0) http.OnAcceptable();
  }
  http.Stop();
  log.Write("stopped", JsonObject());
  return 0;
}
