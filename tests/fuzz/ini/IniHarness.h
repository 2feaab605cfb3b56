// Reads an arbitrary INI file every way the program and the profile API
// allow, checking each answer against the bounds of its buffer and against
// the other answers. Shared by the libFuzzer target and the corpus test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ini_fuzz {

struct Outcome {
    std::string violation; // empty when every check held
    int sections = 0;      // sections listed
    int values = 0;        // values read
};

Outcome RunIniInput(const std::uint8_t* data, std::size_t size);

} // namespace ini_fuzz
