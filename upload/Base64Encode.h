// Base64 (RFC 4648 alphabet, "=" padding) with optional line breaks, for the
// Basic authorization line.
#pragma once

// Encodes len bytes of src into dst as a zero-terminated text and returns the
// number of characters written (terminator not counted). After each whole
// group of three bytes, once the current line holds more than lineLength - 4
// characters, "\r\n" is written and a new line begins; the padded tail of one
// or two bytes is never followed by a break. dst must hold
// Base64EncodedLength(len, lineLength) + 1 bytes. A negative len or a null
// source encodes nothing; a null destination is left alone (result 0).
int Base64Encode(const unsigned char* src, char* dst, int len, int lineLength);

// Characters Base64Encode writes for len bytes, line breaks included,
// terminator not included; -1 when the count and its terminator would not
// fit an int.
int Base64EncodedLength(int len, int lineLength);
