/*
 * Turns a parsed HTTP request into the reply of a simulated router page and fills in its log
 * entry. Handle picks the page by path and method; both upload pages check credentials, let
 * ReadForm log the body, and only then choose between the 401 and the normal page. Prepare must
 * run before files are saved, because it creates the output directory. An accepted firmware upload
 * sets the flag shared with the detection service, which can then report another build.
 */
#include "tools/router-sim/WebHandler.h"

#include "tools/router-sim/SimState.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/router-sim/Multipart.h"
#include "tools/router-sim/Sha256.h"

namespace routersim {

namespace {

constexpr char kFirmwarePath[] = "/upgrade_flash.cgi";
constexpr char kLanguagePath[] = "/upload_lang.cgi";
constexpr char kChallenge[] = "WWW-Authenticate: Basic realm=\"router-sim\"";
// Form values longer than this are fingerprinted, not copied into the log.
constexpr std::size_t kLoggedValueLimit = 256;

// Indexed by the numeric value of Auth, so the names must stay in that enum's order and auth
// within 0 to 3.
const char* AuthName(int auth) {
  static const char* const names[] = {"ok", "missing", "wrong", "malformed"};
  return names[auth];
}

// Neither argument is escaped; LanguagePack relies on this to place a form in the body.
WebReply Page(int status, std::string_view title, std::string_view text) {
  WebReply reply;
  reply.status = status;
  reply.body = "<html><head><title>" + std::string(title) + "</title></head><body>" + std::string(text) +
               "</body></html>\n";
  return reply;
}

WebReply Unauthorized() {
  WebReply reply = Page(401, "401 Unauthorized", "Authorization required.");
  reply.headerLines.push_back(kChallenge);
  return reply;
}

// Writes a, then b, so SaveRaw need not join head and body in memory. O_EXCL makes an existing
// file an error instead of overwriting it. A failure midway leaves the bytes written so far on
// disk.
bool WriteWhole(const std::string& path, std::string_view a, std::string_view b, std::string& error) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  for (std::string_view part : {a, b}) {
    while (!part.empty()) {
      const ssize_t n = write(fd, part.data(), part.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = path + ": " + std::strerror(errno);
        close(fd);
        return false;
      }
      part.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  close(fd);
  return true;
}

// Pads to at least three digits: 7 with "fw.bin" gives "007-fw.bin", 1000 gives "1000-fw.bin".
std::string Numbered(unsigned number, const std::string& name) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%03u-", number);
  return prefix + name;
}

}  // namespace

WebHandler::WebHandler(const SimOptions& options) : m_options(options) {}

bool WebHandler::Prepare(std::string& error) {
  if (m_options.outDir.empty()) return true;
  if (mkdir(m_options.outDir.c_str(), 0755) != 0 && errno != EEXIST) {
    error = "--out-dir " + m_options.outDir + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  // mkdir also reports EEXIST when a plain file has this name, so the type needs its own check.
  if (stat(m_options.outDir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = "--out-dir " + m_options.outDir + ": not a directory";
    return false;
  }
  return true;
}

WebReply WebHandler::Handle(const HttpRequest& request, JsonObject& entry) {
  const bool firmware = request.path == kFirmwarePath;
  const bool language = request.path == kLanguagePath;
  if (firmware || language) {
    if (request.method != "POST") {
      WebReply reply = Page(405, "405 Method Not Allowed", "Only POST is served here.");
      reply.headerLines.push_back("Allow: POST");
      return reply;
    }
    return firmware ? Firmware(request, entry) : LanguagePack(request, entry);
  }
  if (request.path == "/" && (request.method == "GET" || request.method == "HEAD")) {
    return Page(200, "router-sim", "router-sim web server.");
  }
  return Page(404, "404 Not Found", "No such page.");
}

// Malformed covers a header without a space, another scheme and bad Base64; Wrong is a decodable
// pair that differs. The decoded text is logged before the comparison, so wrong attempts show up
// too.
WebHandler::Auth WebHandler::CheckBasic(const HttpRequest& request, const std::string& user,
                                        const std::string& pass, JsonObject& entry) const {
  const auto header = request.Header("Authorization");
  if (!header) return Auth::Missing;
  const std::string_view value = *header;
  const std::size_t space = value.find(' ');
  if (space == std::string_view::npos || !EqualsNoCase(value.substr(0, space), "Basic")) return Auth::Malformed;
  std::string credentials;
  if (!Base64Decode(TrimSpaces(value.substr(space + 1)), credentials)) return Auth::Malformed;
  entry.Str("credentials", credentials);
  return credentials == user + ":" + pass ? Auth::Ok : Auth::Wrong;
}

WebReply WebHandler::Firmware(const HttpRequest& request, JsonObject& entry) {
  const Auth auth = CheckBasic(request, m_options.user, m_options.pass, entry);
  entry.Str("auth", AuthName(static_cast<int>(auth)));
  // Read before the 401 is returned, so a rejected upload is still logged; the credentials only
  // decide whether its file may be saved.
  if (!m_options.discard) ReadForm(request, auth == Auth::Ok, entry);
  if (auth != Auth::Ok) return Unauthorized();
  const int status = m_options.firmwareStatus.value_or(200);
  // A configured 302 counts as taken, a 500 does not; with nothing configured, the 200 does.
  if (status >= 200 && status < 400) MarkFirmwareTaken();
  return Page(status, "Firmware Upgrade",
              "Firmware image received. The router is upgrading, please wait.");
}

// auth starts as Ok so that, when no login is required, the upload is handled like one with
// correct credentials.
WebReply WebHandler::LanguagePack(const HttpRequest& request, JsonObject& entry) {
  Auth auth = Auth::Ok;
  if (m_options.langAuth == LangAuth::Basic) {
    auth = CheckBasic(request, m_options.langUser, m_options.langPass, entry);
    entry.Str("auth", AuthName(static_cast<int>(auth)));
  } else {
    entry.Str("auth", "not-required");
  }
  if (!m_options.discard) ReadForm(request, auth == Auth::Ok, entry);
  if (auth != Auth::Ok) return Unauthorized();

  std::string text = "Language pack received.";
  if (m_options.langVerdict != 0) {
    // The marker the wizard looks for, as the router's page writes it (no
    // space between the attribute's closing quote and the next one).
    text = "<form><input type=\"hidden\" id=\"AutoUpgradeRet\"value=\"" + std::to_string(m_options.langVerdict) +
           "\"></form>Language pack refused.";
  }
  entry.Str("verdict", m_options.langVerdict == 0 ? "none" : std::to_string(m_options.langVerdict));
  // A refusal is carried by the marker in the body, not by the status, which stays 200 by default.
  return Page(m_options.langStatus, "Language Pack", text);
}

void WebHandler::ReadForm(const HttpRequest& request, bool save, JsonObject& entry) {
  const auto contentType = request.Header("Content-Type");
  const std::string boundary = contentType ? BoundaryOf(*contentType) : std::string();
  const MultipartForm form = ParseMultipart(request.body, boundary);
  entry.Str("boundary", boundary);
  if (!form.error.empty()) entry.Str("form_error", form.error);
  entry.Num("preamble_length", static_cast<std::int64_t>(form.preambleLength))
      .Num("epilogue_length", static_cast<std::int64_t>(form.epilogueLength));

  std::vector<JsonObject> parts;
  bool fileLogged = false;
  for (const FormPart& part : form.parts) {
    JsonObject item;
    item.Str("name", part.name).StrArray("headers", part.headerLines);
    item.Num("size", static_cast<std::int64_t>(part.content.size()))
        .Str("sha256", Sha256::HexDigest(part.content));
    // File content is never copied into the log. Another value of 256 bytes still is; at 257 only
    // its size and digest remain.
    if (part.hasFilename) {
      item.Str("filename", part.filename);
    } else if (part.content.size() <= kLoggedValueLimit) {
      item.Str("value", part.content);
    }
    parts.push_back(item);

    if (!part.hasFilename || fileLogged) continue;
    fileLogged = true;  // the first file part is the upload
    entry.Str("file_name", part.filename)
        .Num("file_size", static_cast<std::int64_t>(part.content.size()))
        .Str("file_sha256", Sha256::HexDigest(part.content));
    if (!save || m_options.outDir.empty()) {
      // An explicit null tells an unsaved file from a form without one, which gets no saved_as
      // key.
      entry.Null("saved_as");
      continue;
    }
    std::string error;
    const std::string saved = SaveFile(part.filename, part.content, error);
    if (saved.empty()) {
      entry.Null("saved_as").Str("save_error", error);
    } else {
      entry.Str("saved_as", saved);
    }
  }
  entry.ObjArray("parts", parts);
}

// Returns the name inside outDir, or an empty string on failure; the number prefix keeps a real
// name from being empty. A failed write uses up its number too.
std::string WebHandler::SaveFile(const std::string& clientName, std::string_view content, std::string& error) {
  const std::string name = Numbered(++m_fileCounter, SafeFileName(clientName));
  if (!WriteWhole(m_options.outDir + "/" + name, content, {}, error)) return {};
  return name;
}

// Numbered separately from SaveFile, so equal numbers need not mean the same request. outDir is
// not tested here; the caller must have one set.
void WebHandler::SaveRaw(const HttpRequest& request, JsonObject& entry) {
  const std::string name = Numbered(++m_rawCounter, "request.raw");
  std::string error;
  if (WriteWhole(m_options.outDir + "/" + name, request.rawHead, request.body, error)) {
    entry.Str("raw_file", name);
  } else {
    entry.Str("raw_error", error);
  }
}

}  // namespace routersim
