#include "cli/CliVoice.h"

#include <cstdarg>

namespace {

void Write(std::FILE* out, const char* prefix, const char* format, va_list arguments)
{
    std::fputs(prefix, out);
    std::vfprintf(out, format, arguments);
    std::fputc('\n', out);
    std::fflush(out);
}

} // namespace

void CliVoice::Result(const char* format, ...) const
{
    if (m_options.json)
        return;
    va_list arguments;
    va_start(arguments, format);
    Write(stdout, "", format, arguments);
    va_end(arguments);
}

void CliVoice::Step(const char* format, ...) const
{
    if (Quiet())
        return;
    va_list arguments;
    va_start(arguments, format);
    Write(stderr, "", format, arguments);
    va_end(arguments);
}

void CliVoice::Detail(const char* format, ...) const
{
    if (!Verbose())
        return;
    va_list arguments;
    va_start(arguments, format);
    Write(stderr, "  ", format, arguments);
    va_end(arguments);
}

void CliVoice::Warning(const char* format, ...) const
{
    va_list arguments;
    va_start(arguments, format);
    Write(stderr, "fwupgrade-cli: warning: ", format, arguments);
    va_end(arguments);
}

void CliVoice::Error(const char* format, ...) const
{
    va_list arguments;
    va_start(arguments, format);
    Write(stderr, "fwupgrade-cli: ", format, arguments);
    va_end(arguments);
}
