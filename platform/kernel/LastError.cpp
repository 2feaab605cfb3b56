/*
 * Holds the last error code separately for each thread, and scales integers through a 64-bit
 * product.
 */
#include "platform/win32/types.h"

#include <cstdlib>

namespace {
thread_local DWORD t_lastError = 0;
}

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD code) { t_lastError = code; }

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    long long product = static_cast<long long>(number) * numerator;
    long long half = std::llabs(static_cast<long long>(denominator)) / 2;
    bool negative = (product < 0) != (denominator < 0);
    // Adding half the divisor rounds to nearest, halves away from zero: MulDiv(-5, 1, 2) gives (5
    // + 1) / 2 = 3, then -3.
    long long magnitude = (std::llabs(product) + half) / std::llabs(static_cast<long long>(denominator));
    return static_cast<int>(negative ? -magnitude : magnitude);
}
