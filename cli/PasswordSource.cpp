#include "cli/PasswordSource.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        result.error = "cannot read the password file " + path;
        return result;
    }
    std::string line;
    for (int c; (c = std::fgetc(file)) != EOF && c != '\n';)
        line.push_back(static_cast<char>(c));
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        result.error = "cannot read the password file " + path;
        return result;
    }
    StripLineEnd(line);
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
