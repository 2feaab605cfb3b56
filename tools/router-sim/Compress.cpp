#include "tools/router-sim/Compress.h"

#include <zlib.h>

#include <cstdlib>

#include "tools/router-sim/Bytes.h"

namespace routersim {

namespace {

// Quality of one coding in the header: -1 when not listed.
double QualityOf(std::string_view header, std::string_view coding) {
  double quality = -1;
  while (!header.empty()) {
    const std::size_t comma = header.find(',');
    std::string_view item = header.substr(0, comma);
    header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);

    const std::size_t semicolon = item.find(';');
    const std::string_view name = TrimSpaces(item.substr(0, semicolon));
    double q = 1;
    if (semicolon != std::string_view::npos) {
      std::string_view params = TrimSpaces(item.substr(semicolon + 1));
      if (params.size() > 2 && (params[0] == 'q' || params[0] == 'Q') && params[1] == '=') {
        q = std::strtod(std::string(params.substr(2)).c_str(), nullptr);
      }
    }
    if (EqualsNoCase(name, coding)) return q;
    if (name == "*") quality = q;
  }
  return quality;
}

}  // namespace

Coding ChooseCoding(std::string_view acceptEncoding) {
  if (QualityOf(acceptEncoding, "gzip") > 0) return Coding::Gzip;
  if (QualityOf(acceptEncoding, "deflate") > 0) return Coding::Deflate;
  return Coding::Identity;
}

const char* CodingName(Coding coding) {
  switch (coding) {
    case Coding::Gzip: return "gzip";
    case Coding::Deflate: return "deflate";
    case Coding::Identity: break;
  }
  return "identity";
}

bool CompressBody(std::string_view input, Coding coding, std::string& output) {
  output.clear();
  if (coding == Coding::Identity) {
    output.assign(input);
    return true;
  }
  z_stream stream{};
  const int windowBits = coding == Coding::Gzip ? 15 + 16 : 15;
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return false;
  }
  output.resize(deflateBound(&stream, input.size()) + 32);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream.avail_in = static_cast<uInt>(input.size());
  stream.next_out = reinterpret_cast<Bytef*>(output.data());
  stream.avail_out = static_cast<uInt>(output.size());
  const int result = deflate(&stream, Z_FINISH);
  output.resize(stream.total_out);
  deflateEnd(&stream);
  return result == Z_STREAM_END;
}

}  // namespace routersim
