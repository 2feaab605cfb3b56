#include "upload/Base64Encode.h"

#include <climits>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Whole groups that fit on one line before the break test fires.
long long GroupsPerLine(int lineLength)
{
    long long room = static_cast<long long>(lineLength) - 4;
    return room < 0 ? 1 : room / 4 + 1;
}

} // namespace

int Base64Encode(const unsigned char* src, char* dst, int len, int lineLength)
{
    if (!dst)
        return 0;
    if (!src)
        len = 0;
    int written = 0;
    int onLine = 0;
    int i = 0;
    for (; len - i >= 3; i += 3) {
        unsigned b0 = src[i], b1 = src[i + 1], b2 = src[i + 2];
        *dst++ = kAlphabet[b0 >> 2];
        *dst++ = kAlphabet[((b0 & 0x03) << 4) | (b1 >> 4)];
        *dst++ = kAlphabet[((b1 & 0x0F) << 2) | (b2 >> 6)];
        *dst++ = kAlphabet[b2 & 0x3F];
        onLine += 4;
        written += 4;
        if (onLine > lineLength - 4) {
            *dst++ = '\r';
            *dst++ = '\n';
            onLine = 0;
            written += 2;
        }
    }
    int left = len - i;
    if (left == 1) {
        unsigned b0 = src[i];
        *dst++ = kAlphabet[b0 >> 2];
        *dst++ = kAlphabet[(b0 & 0x03) << 4];
        *dst++ = '=';
        *dst++ = '=';
        written += 4;
    } else if (left == 2) {
        unsigned b0 = src[i], b1 = src[i + 1];
        *dst++ = kAlphabet[b0 >> 2];
        *dst++ = kAlphabet[((b0 & 0x03) << 4) | (b1 >> 4)];
        *dst++ = kAlphabet[(b1 & 0x0F) << 2];
        *dst++ = '=';
        written += 4;
    }
    *dst = '\0';
    return written;
}

int Base64EncodedLength(int len, int lineLength)
{
    if (len <= 0)
        return 0;
    long long groups = len / 3;
    long long characters = (static_cast<long long>(len) + 2) / 3 * 4;
    long long breaks = groups / GroupsPerLine(lineLength);
    long long total = characters + 2 * breaks;
    return total >= INT_MAX ? -1 : static_cast<int>(total);
}
