#pragma once
// Reads a multipart/form-data body the way a lenient server does: parts
// between the boundary delimiters, with a preamble before the first and an
// epilogue after the close delimiter (the wizard ends its body with a zero
// byte there). Never trusts a length or a name from the client.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace routersim {

struct FormPart {
  std::vector<std::string> headerLines;
  std::string name;      // Content-Disposition name parameter
  std::string filename;  // as the client sent it; empty when absent
  bool hasFilename = false;
  std::string_view content;  // points into the body
};

struct MultipartForm {
  std::vector<FormPart> parts;
  std::size_t preambleLength = 0;
  std::size_t epilogueLength = 0;
  bool closed = false;  // the close delimiter was found
  std::string error;    // empty when the body was well formed
};

// The boundary parameter of a Content-Type value; empty when there is none.
std::string BoundaryOf(std::string_view contentType);

MultipartForm ParseMultipart(std::string_view body, std::string_view boundary);

// A file name fit for the output folder: the last component of the client's
// name (after the last '/' or '\'), reduced to letters, digits, '.', '_' and
// '-', without leading dots, at most 100 characters; "upload" when nothing is
// left.
std::string SafeFileName(std::string_view clientName);

}  // namespace routersim
