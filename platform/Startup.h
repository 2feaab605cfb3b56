// Starting the platform: the program's entry point and test mains call this
// before any window exists.
#pragma once

namespace platform {

// Creates the application with the real command line (which the program
// itself never reads) and prepares input handling and system colours.
void StartApplication(int& argc, char** argv);

} // namespace platform
