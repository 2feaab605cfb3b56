// Where each kind of text goes, by --quiet, --verbose and --json: results on
// standard output (unless the JSON object is printed there); steps and waits,
// details (links, addresses, URLs), warnings and errors on standard error.
#pragma once

#include "cli/CliOptions.h"

#include <cstdio>

class CliVoice {
public:
    explicit CliVoice(const CliOptions& options) : m_options(options) {}

    // A result for a person: "router 198.51.100.1 (...)". Not with --json.
    void Result(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    // A step or a wait, with its length: not with --quiet.
    void Step(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    // Only with --verbose.
    void Detail(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    // Always: "fwupgrade-cli: warning: ...".
    void Warning(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    // Always: "fwupgrade-cli: ...".
    void Error(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    bool Quiet() const { return m_options.verbosity == CliVerbosity::Quiet; }
    bool Verbose() const { return m_options.verbosity == CliVerbosity::Verbose; }

private:
    const CliOptions& m_options;
};
