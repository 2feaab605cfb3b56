// What a command hands back to main: its exit status and, for --json, the
// final object. Human-readable results go to standard output as the command
// runs; messages and progress to standard error.
#pragma once

#include "cli/CliOptions.h"

#include <string>

enum CliExit {
    kExitSuccess = 0,
    kExitUploadFailed = 1,
    kExitRouterNotFound = 2,
    kExitBadArguments = 3,
    // The router took the firmware, but not the language pack (not found
    // again, refused, failed, or its file could not be read).
    kExitPackNotTaken = 4,
};

struct CliRun {
    int exitCode = kExitSuccess;
    std::string json; // one object, without a line end
};

CliRun RunDiscover(const CliOptions& options);
CliRun RunUpgrade(const CliOptions& options);

// The object printed when the arguments or files were wrong.
std::string BadArgumentsJson(const char* command, const std::string& error);
