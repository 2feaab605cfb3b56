#pragma once
// The router's web pages: /upgrade_flash.cgi and /upload_lang.cgi with their
// authorization, the uploaded file saved and fingerprinted, and the language
// pack's verdict marker. Called from several connection threads at once.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "tools/router-sim/EventLog.h"
#include "tools/router-sim/HttpRequest.h"
#include "tools/router-sim/SimOptions.h"

namespace routersim {

struct WebReply {
  int status = 200;
  std::string body;
  std::vector<std::string> headerLines;  // beside the ones every reply has
};

class WebHandler {
 public:
  explicit WebHandler(const SimOptions& options);

  // Checks the output folder (creating it when missing).
  bool Prepare(std::string& error);
  // Answers one request and adds what it found to the request's log entry.
  WebReply Handle(const HttpRequest& request, JsonObject& entry);
  // Saves the whole request for --save-raw; adds "raw_file" to the entry.
  void SaveRaw(const HttpRequest& request, JsonObject& entry);

 private:
  enum class Auth { Ok, Missing, Wrong, Malformed };

  WebReply Firmware(const HttpRequest& request, JsonObject& entry);
  WebReply LanguagePack(const HttpRequest& request, JsonObject& entry);
  Auth CheckBasic(const HttpRequest& request, const std::string& user, const std::string& pass,
                  JsonObject& entry) const;
  void ReadForm(const HttpRequest& request, bool save, JsonObject& entry);
  std::string SaveFile(const std::string& name, std::string_view content, std::string& error);

  const SimOptions& m_options;
  std::atomic<unsigned> m_fileCounter{0};
  std::atomic<unsigned> m_rawCounter{0};
};

}  // namespace routersim
