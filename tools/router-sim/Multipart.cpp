/*
 * Splits a multipart form body into parts in one forward pass. Headers and names are copied, but
 * contents stay views into the body, so the body must outlive the form. ParseMultipart moves one
 * offset from delimiter to delimiter and lets ReadDisposition fill in each part's names through
 * ParameterOf, which BoundaryOf also uses. After an error the parts read so far stay in the form.
 */
#include "tools/router-sim/Multipart.h"

#include "tools/router-sim/Bytes.h"

namespace routersim {

namespace {

// Value of a parameter in a header value like `form-data; name="x"`. Quoted
// values end at the next quote: browsers of the wizard's era send Windows
// paths with unescaped backslashes, so a backslash is not an escape here.
bool ParameterOf(std::string_view value, std::string_view parameter, std::string& out) {
  constexpr auto npos = std::string_view::npos;
  auto skipSpaces = [&](std::size_t at) {
    while (at < value.size() && (value[at] == ' ' || value[at] == '\t')) ++at;
    return at;
  };
  std::size_t at = value.find(';');  // what comes before is the type itself
  while (at != npos) {
    at = skipSpaces(at + 1);
    const std::size_t keyEnd = value.find_first_of("=;", at);
    if (keyEnd == npos || value[keyEnd] == ';') {
      at = keyEnd;  // a parameter without a value
      continue;
    }
    const std::string_view key = TrimSpaces(value.substr(at, keyEnd - at));
    at = skipSpaces(keyEnd + 1);
    std::string_view parsed;
    // A quoted value may hold semicolons: in form-data; name="a;b" the search for the next
    // parameter starts after the closing quote, and parsed is a;b.
    if (at < value.size() && value[at] == '"') {
      const std::size_t close = value.find('"', at + 1);
      if (close == npos) return false;
      parsed = value.substr(at + 1, close - at - 1);
      at = value.find(';', close + 1);
    } else {
      const std::size_t end = value.find(';', at);
      parsed = TrimSpaces(value.substr(at, end == npos ? npos : end - at));
      at = end;
    }
    if (EqualsNoCase(key, parameter)) {
      out.assign(parsed);
      return true;
    }
  }
  return false;
}

void ReadDisposition(FormPart& part) {
  for (const std::string& line : part.headerLines) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    if (!EqualsNoCase(TrimSpaces(std::string_view(line).substr(0, colon)), "Content-Disposition")) continue;
    const std::string_view value = std::string_view(line).substr(colon + 1);
    ParameterOf(value, "name", part.name);
    // ParameterOf leaves its output alone on failure, so this flag is what tells filename="" from
    // no filename at all.
    part.hasFilename = ParameterOf(value, "filename", part.filename);
  }
}

}  // namespace

std::string BoundaryOf(std::string_view contentType) {
  std::string boundary;
  if (!ParameterOf(contentType, "boundary", boundary)) return {};
  return boundary;
}

MultipartForm ParseMultipart(std::string_view body, std::string_view boundary) {
  MultipartForm form;
  if (boundary.empty()) {
    form.error = "no boundary in Content-Type";
    return form;
  }
  const std::string dashBoundary = "--" + std::string(boundary);
  // The CRLF before a boundary belongs to the delimiter, which keeps it out of the part's content.
  const std::string delimiter = "\r\n" + dashBoundary;

  std::size_t at;
  if (body.substr(0, dashBoundary.size()) == dashBoundary) {
    at = 0;
  } else {
    const std::size_t found = body.find(delimiter);
    if (found == std::string_view::npos) {
      form.error = "no boundary delimiter in the body";
      return form;
    }
    // Skips only the CRLF, because the loop expects at to stand on the two dashes. A body that
    // starts with ab, CRLF, --X gives found 2 and a preamble length of 4.
    at = found + 2;
  }
  form.preambleLength = at;

  while (true) {
    at += dashBoundary.size();
    if (body.substr(at, 2) == "--") {
      form.closed = true;
      at += 2;
      // The CRLF after the close delimiter is optional and not counted, so a single zero byte
      // behind it gives an epilogue length of 1.
      if (body.substr(at, 2) == "\r\n") at += 2;
      form.epilogueLength = body.size() - at;
      return form;
    }
    while (at < body.size() && (body[at] == ' ' || body[at] == '\t')) ++at;
    // Also refuses a longer word that merely starts with the boundary, such as --XY for the
    // boundary X.
    if (body.substr(at, 2) != "\r\n") {
      form.error = "boundary delimiter not followed by CRLF";
      return form;
    }
    at += 2;

    FormPart part;
    while (true) {
      const std::size_t lineEnd = body.find("\r\n", at);
      if (lineEnd == std::string_view::npos) {
        form.error = "part headers do not end";
        return form;
      }
      if (lineEnd == at) {
        at += 2;
        break;
      }
      part.headerLines.emplace_back(body.substr(at, lineEnd - at));
      at = lineEnd + 2;
    }
    ReadDisposition(part);

    const std::size_t next = body.find(delimiter, at);
    if (next == std::string_view::npos) {
      form.error = "part without a following delimiter";
      return form;
    }
    part.content = body.substr(at, next - at);
    form.parts.push_back(std::move(part));
    // Back on the dashes, as the top of the loop requires.
    at = next + 2;
  }
}

// Leading dots go after the folders are cut off: C:\fw\..my file.bin becomes ..my file.bin, then
// ..my_file.bin, then my_file.bin. Each byte of a non-ASCII character turns into its own
// underscore.
std::string SafeFileName(std::string_view clientName) {
  const std::size_t slash = clientName.find_last_of("/\\");
  if (slash != std::string_view::npos) clientName.remove_prefix(slash + 1);
  std::string safe;
  for (const char c : clientName) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-';
    safe.push_back(plain ? c : '_');
  }
  const std::size_t firstKept = safe.find_first_not_of('.');
  safe = firstKept == std::string::npos ? std::string() : safe.substr(firstKept);
  if (safe.size() > 100) safe.resize(100);
  return safe.empty() ? "upload" : safe;
}

}  // namespace routersim
