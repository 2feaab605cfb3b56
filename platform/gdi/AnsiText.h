// Texts of the program are single-byte strings of the ANSI code page
// (Windows-1252); Qt wants Unicode.
#pragma once

#include <QString>

namespace platform::gdi {

// count < 0: up to the terminating NUL. A NUL inside count also ends the text,
// so a count longer than the string never reads past its terminator.
QString AnsiToQString(const char* text, int count = -1);

} // namespace platform::gdi
