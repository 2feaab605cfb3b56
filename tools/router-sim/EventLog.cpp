#include "tools/router-sim/EventLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace routersim {

std::string JsonQuote(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text = "\"";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': text += "\\\""; continue;
      case '\\': text += "\\\\"; continue;
      case '\n': text += "\\n"; continue;
      case '\r': text += "\\r"; continue;
      case '\t': text += "\\t"; continue;
      default: break;
    }
    if (byte < 0x20 || byte >= 0x7F) {
      text += "\\u00";
      text.push_back(digits[byte >> 4]);
      text.push_back(digits[byte & 0x0F]);
    } else {
      text.push_back(c);
    }
  }
  text.push_back('"');
  return text;
}

void JsonObject::Key(std::string_view key) {
  if (!m_members.empty()) m_members.push_back(',');
  m_members += JsonQuote(key);
  m_members.push_back(':');
}

JsonObject& JsonObject::Str(std::string_view key, std::string_view value) {
  Key(key);
  m_members += JsonQuote(value);
  return *this;
}

JsonObject& JsonObject::Num(std::string_view key, std::int64_t value) {
  Key(key);
  m_members += std::to_string(value);
  return *this;
}

JsonObject& JsonObject::Bool(std::string_view key, bool value) {
  Key(key);
  m_members += value ? "true" : "false";
  return *this;
}

JsonObject& JsonObject::Null(std::string_view key) {
  Key(key);
  m_members += "null";
  return *this;
}

JsonObject& JsonObject::StrArray(std::string_view key, const std::vector<std::string>& values) {
  Key(key);
  m_members.push_back('[');
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) m_members.push_back(',');
    m_members += JsonQuote(values[i]);
  }
  m_members.push_back(']');
  return *this;
}

JsonObject& JsonObject::Obj(std::string_view key, const JsonObject& value) {
  Key(key);
  m_members += value.Text();
  return *this;
}

JsonObject& JsonObject::ObjArray(std::string_view key, const std::vector<JsonObject>& values) {
  Key(key);
  m_members.push_back('[');
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) m_members.push_back(',');
    m_members += values[i].Text();
  }
  m_members.push_back(']');
  return *this;
}

EventLog::EventLog() : m_start(std::chrono::steady_clock::now()) {}

EventLog::~EventLog() {
  if (m_fd > 2) close(m_fd);
}

bool EventLog::Open(const std::string& path, std::string& error) {
  if (path.empty()) return true;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open log file " + path + ": " + std::strerror(errno);
    return false;
  }
  m_fd = fd;
  return true;
}

void EventLog::Write(std::string_view event, const JsonObject& fields) {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - m_start);
  std::string line = "{\"t_ms\":" + std::to_string(elapsed.count()) + ",\"event\":" + JsonQuote(event);
  const std::string rest = fields.Text();
  if (rest.size() > 2) line += "," + rest.substr(1, rest.size() - 2);
  line += "}\n";

  std::lock_guard<std::mutex> lock(m_mutex);
  std::size_t written = 0;
  while (written < line.size()) {
    const ssize_t n = write(m_fd, line.data() + written, line.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a full disk must not stop the simulator
    written += static_cast<std::size_t>(n);
  }
}

}  // namespace routersim
