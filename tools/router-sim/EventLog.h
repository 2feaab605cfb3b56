#pragma once
// The simulator's log: one JSON object per line, written whole and flushed at
// once so that a test reading the file never sees half an event.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace routersim {

// Builds one JSON object in insertion order. Strings are bytes: quote,
// backslash and control characters are escaped, and bytes above 0x7F are
// written as \u0080..\u00FF so that every line stays valid UTF-8 whatever a
// client sent.
class JsonObject {
 public:
  JsonObject& Str(std::string_view key, std::string_view value);
  JsonObject& Num(std::string_view key, std::int64_t value);
  JsonObject& Bool(std::string_view key, bool value);
  JsonObject& Null(std::string_view key);
  JsonObject& StrArray(std::string_view key, const std::vector<std::string>& values);
  JsonObject& Obj(std::string_view key, const JsonObject& value);
  JsonObject& ObjArray(std::string_view key, const std::vector<JsonObject>& values);
  std::string Text() const { return "{" + m_members + "}"; }

 private:
  void Key(std::string_view key);
  std::string m_members;
};

std::string JsonQuote(std::string_view bytes);

class EventLog {
 public:
  EventLog();
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // An empty path logs to standard output.
  bool Open(const std::string& path, std::string& error);
  bool ToStdout() const { return m_fd == 1; }

  // Adds "t_ms" (milliseconds since the simulator started) and "event", then
  // writes the line.
  void Write(std::string_view event, const JsonObject& fields);

 private:
  std::mutex m_mutex;
  int m_fd = 1;
  std::chrono::steady_clock::time_point m_start;
};

}  // namespace routersim
