// Runs a byte string through bitmap loading the way the program loads a
// picture file, then through the decoder directly, then draws what decoded.
// Shared by the libFuzzer target and the corpus test.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dibfuzz {

struct Outcome {
    bool loaded = false;  // CreateDIBitmap gave a bitmap, as the program asks for it
    bool decoded = false; // the whole file decoded by its own pixel offset
    bool samePixels = false; // both ways gave one picture
    int width = 0;
    int height = 0;
};

Outcome ExerciseBitmapFile(const std::uint8_t* data, std::size_t size);

} // namespace dibfuzz
