#include "cli/PasswordSource.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <iterator>

namespace {

void StripLineEnd(std::string& line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
}

PasswordResult FromFile(const std::string& path)
{
    PasswordResult result;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        int error = fd < 0 ? errno : S_ISDIR(status.st_mode) ? EISDIR : errno;
        if (fd >= 0)
            ::close(fd);
        result.error = "cannot read the password file " + path + ": " + std::strerror(error);
        return result;
    }
    // As ssh does for a key: a secret others can read is worth a word.
    if ((status.st_mode & (S_IRGRP | S_IROTH)) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
        result.warning = "the password file " + path + " can be read by others (mode " + mode + "); chmod 600 " + path;
    }
    std::string line;
    bool failed = false;
    for (char c = 0;;) {
        ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        failed = got < 0;
        if (got <= 0 || c == '\n')
            break;
        line.push_back(c);
    }
    int error = errno;
    ::close(fd);
    if (failed) {
        result.error = "cannot read the password file " + path + ": " + std::strerror(error);
        return result;
    }
    StripLineEnd(line);
    // An empty password is a file written wrong far more often than a router
    // without one; the environment variable can still say "" on purpose.
    if (line.empty()) {
        result.error = "the password file " + path + " has no password on its first line";
        return result;
    }
    result.ok = true;
    result.password = std::move(line);
    return result;
}

// The terminal as it was, for a signal that ends the program mid-prompt.
int g_promptFd = -1;
termios g_promptSaved{};
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void RestoreAndEnd(int signal)
{
    if (g_promptFd >= 0)
        tcsetattr(g_promptFd, TCSAFLUSH, &g_promptSaved);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Echo off for as long as it lives, restored on every way out: the end of the
// prompt, and Ctrl-C or another signal in the middle of it.
class EchoOff {
public:
    explicit EchoOff(int fd) : m_fd(fd)
    {
        if (tcgetattr(fd, &m_saved) != 0)
            return;
        g_promptSaved = m_saved;
        g_promptFd = fd;
        for (size_t i = 0; i < std::size(kEndingSignals); ++i)
            m_previous[i] = std::signal(kEndingSignals[i], RestoreAndEnd);
        termios quiet = m_saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        quiet.c_lflag |= ECHONL;
        m_active = tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff()
    {
        if (m_active)
            tcsetattr(m_fd, TCSAFLUSH, &m_saved);
        if (g_promptFd == m_fd) {
            for (size_t i = 0; i < std::size(kEndingSignals); ++i)
                std::signal(kEndingSignals[i], m_previous[i]);
            g_promptFd = -1;
        }
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    bool Active() const { return m_active; }

private:
    int m_fd;
    termios m_saved{};
    bool m_active = false;
    void (*m_previous[std::size(kEndingSignals)])(int) = {};
};

PasswordResult FromTerminal()
{
    PasswordResult result;
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.error = std::string("no password: set ") + kPasswordVariable +
                       ", give --password-file FILE, or run on a terminal";
        return result;
    }
    std::string line;
    {
        EchoOff quiet(fd);
        if (!quiet.Active()) {
            ::close(fd);
            result.error = "cannot turn the terminal's echo off for the password prompt";
            return result;
        }
        static const char prompt[] = "Router password: ";
        if (::write(fd, prompt, sizeof prompt - 1) < 0) {
            // The prompt is a courtesy; the reading below still works.
        }
        char c = 0;
        ssize_t got = 0;
        while ((got = ::read(fd, &c, 1)) == 1 && c != '\n')
            line.push_back(c);
        if (got < 0) {
            ::close(fd);
            result.error = "cannot read the password from the terminal";
            return result;
        }
    }
    ::close(fd);
    StripLineEnd(line);
    result.ok = true;
    result.password = std::move(line);
    return result;
}

} // namespace

PasswordResult ObtainPassword(const std::string& passwordFile)
{
    if (!passwordFile.empty())
        return FromFile(passwordFile);
    if (const char* fromEnvironment = std::getenv(kPasswordVariable)) {
        PasswordResult result;
        result.ok = true;
        result.password = fromEnvironment;
        return result;
    }
    return FromTerminal();
}
