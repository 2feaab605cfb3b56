// Start-up to first paint, measured from outside: the time from just before a
// program is started to the moment it reports that its first window has been
// painted (tests/upload/FirstPaintReport.h), on the shared monotonic clock.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace StartupTiming {

struct PaintedWindow {
    double milliseconds = 0;
    int width = 0;
    int height = 0;
};

// Runs the program with the arguments, and env's variables set over this
// process's own; nullopt when it did not report a paint or did not end well.
std::optional<PaintedWindow> Measure(const std::string& program, const std::vector<std::string>& args,
                                     const std::map<std::string, std::string>& env = {});

// This process's environment with env's variables set over it, as NAME=VALUE.
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& env);

// The two probes, beside the running executable.
std::string WizardProbePath();
std::string BareDialogPath();

} // namespace StartupTiming
