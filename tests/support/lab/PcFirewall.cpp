/*
 * Puts a dropping input firewall on the current network namespace by running the nft tool, and
 * reads back its drop counter. Up loads the rules, DroppedFromPort916 parses their listing, and
 * the destructor deletes the table if Up succeeded.
 */
#include "tests/support/lab/PcFirewall.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <regex>

namespace fwu::lab {

namespace {

constexpr char kTable[] = "fwu_desktop_firewall";

// The rule set of a firewall that is on; the counter only watches what the
// policy drops from the router's detection port.
std::string RuleSet() {
  // Rules apply in order, so the counter sees only packets that neither belong to a known
  // connection nor arrive over loopback.
  return std::string("table inet ") + kTable +
         " {\n"
         "  chain input {\n"
         "    type filter hook input priority filter; policy drop;\n"
         "    ct state established,related accept\n"
         "    iif lo accept\n"
         "    udp sport 916 counter drop\n"
         "  }\n"
         "}\n";
}

// A popen pipe goes one way: a command is either fed input or has its output read.
bool Run(const std::string& command, const std::string& input, std::string* output, std::string* error) {
  FILE* pipe = popen((command + " 2>&1").c_str(), input.empty() ? "r" : "w");
  if (pipe == nullptr) {
    if (error) *error = command + ": " + std::strerror(errno);
    return false;
  }
  std::string text;
  if (input.empty()) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  } else {
    std::fputs(input.c_str(), pipe);
  }
  // Closes the pipe, which ends the command's input, and waits for it to exit.
  int status = pclose(pipe);
  if (output) *output = text;
  if (status != 0) {
    if (error) *error = command + " failed: " + text;
    return false;
  }
  return true;
}

}  // namespace

PcFirewall::~PcFirewall() {
  if (m_up) Run(std::string("nft delete table inet ") + kTable, {}, nullptr, nullptr);
}

bool PcFirewall::Up(std::string* error) {
  if (!Run("nft -f -", RuleSet(), nullptr, error)) return false;
  m_up = true;
  return true;
}

// Returns -1 when the table or counter cannot be read, and 0 when nothing was dropped. A listing
// with "counter packets 3 bytes 264" gives 3.
long PcFirewall::DroppedFromPort916() const {
  std::string listing;
  if (!Run(std::string("nft list table inet ") + kTable, {}, &listing, nullptr)) return -1;
  std::smatch match;
  static const std::regex kCounter("udp sport 916 counter packets ([0-9]+)");
  if (!std::regex_search(listing, match, kCounter)) return -1;
  return std::stol(match[1]);
}

}  // namespace fwu::lab
