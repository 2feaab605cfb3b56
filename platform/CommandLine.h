// Starting the platform for a command-line program: the same message loop,
// timers, sockets and HTTP client as the wizard, without anything on screen.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Called instead of showing a message box; the box counts as answered with OK.
using MessageBoxReport = std::function<void(const std::string& caption, const std::string& text)>;

// Creates the application on the offscreen windowing platform, whatever the
// environment says, so that windows exist but never show and no display is
// needed. Message boxes of the program's code go to `report`. Call once,
// before any window exists.
void StartCommandLineProgram(const char* programName, MessageBoxReport report);

// Runs the message loop (timers, socket notifications, posted messages) until
// done() holds; done() is checked after every batch of events and at least
// every 10 ms of real time.
void RunMessageLoopUntil(const std::function<bool()>& done);

} // namespace platform
