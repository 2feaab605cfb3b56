// One fuzz input for fwupgrade-cli's command line and JSON text: the bytes,
// cut at NUL bytes, are the words after the program's name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace cli_args_fuzz {

// Empty when every property held; otherwise which one broke.
std::string RunCliArgsInput(const std::uint8_t* data, std::size_t size);

} // namespace cli_args_fuzz
