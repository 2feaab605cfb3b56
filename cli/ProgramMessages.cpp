#include "cli/ProgramMessages.h"

#include <cstdio>
#include <string>

namespace {

void Report(const char* caption, const char* text)
{
    std::string line = text ? text : "";
    for (char& c : line) {
        if (c == '\n')
            c = ' ';
    }
    std::fprintf(stderr, "fwupgrade-cli: %s%s%s\n", caption, *caption ? ": " : "", line.c_str());
}

} // namespace

void ReportProgramMessage(const char* text) { Report("", text); }

void ReportWarning(const char* text) { Report("Warning", text); }
