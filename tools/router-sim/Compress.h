#pragma once
// Reply compression for --gzip, and the choice of coding from Accept-Encoding.

#include <string>
#include <string_view>

namespace routersim {

enum class Coding { Identity, Gzip, Deflate };

// gzip when the client accepts it, else deflate when accepted, else identity.
// A coding listed with q=0 counts as refused; "*" accepts both.
Coding ChooseCoding(std::string_view acceptEncoding);

const char* CodingName(Coding coding);

// Gzip: RFC 1952 wrapper. Deflate: the zlib stream (RFC 1950) that HTTP's
// "deflate" names. False only when zlib fails.
bool CompressBody(std::string_view input, Coding coding, std::string& output);

}  // namespace routersim
