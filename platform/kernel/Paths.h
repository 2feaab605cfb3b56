// Paths in the program's form use backslashes (".\Firmware\x.lang"); the
// host file system wants slashes.
#pragma once

#include <string>

namespace platform {

std::string ToHostPath(const char* programPath);
std::string ToProgramPath(const std::string& hostPath);

// Tests may pretend the executable lives elsewhere ("C:\Tools\wizard.exe").
void SetModuleFileNameForTesting(const char* programPath);

} // namespace platform
