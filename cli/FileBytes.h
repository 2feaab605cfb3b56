// Reading a whole file through the platform's file calls, which take the
// wizard's own path forms (".\Firmware\Brevane_EN.lang") as well.
#pragma once

#include "platform/win32/types.h"

#include <memory>
#include <optional>
#include <string>

struct FileBytes {
    std::unique_ptr<BYTE[]> data;
    DWORD size = 0;
};

// The file's size when it can be opened for reading; nullopt otherwise, or
// when it is 4 GiB or larger.
std::optional<DWORD> ReadableFileSize(const std::string& path);
// The whole file; nullopt when it cannot be read whole or is 2 GiB or larger.
std::optional<FileBytes> ReadWholeFile(const std::string& path);

// Why `path` cannot be read as a file ("No such file or directory", "Is a
// directory", "Permission denied"...), in the system's words; empty when it can.
std::string FileProblem(const std::string& path);

// The wizard's relative path form (".\Firmware\Brevane_EN.lang") as this
// system writes it ("Firmware/Brevane_EN.lang").
std::string SystemPathOf(const std::string& wizardPath);
