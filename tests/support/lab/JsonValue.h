#pragma once
// A small JSON reader for router-sim's log lines (one object per line).
// Strings are bytes: \u0000..\u00FF escapes decode to that single byte, the
// way router-sim writes bytes that are not printable ASCII.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fwu::lab {

class JsonValue {
 public:
  enum class Type { Null, Bool, Number, String, Array, Object };

  static std::optional<JsonValue> Parse(std::string_view text, std::string* error = nullptr);

  Type type() const { return m_type; }
  bool IsNull() const { return m_type == Type::Null; }
  bool AsBool() const { return m_bool; }
  double AsNumber() const { return m_number; }
  std::int64_t AsInt() const { return static_cast<std::int64_t>(m_number); }
  const std::string& AsString() const { return m_string; }
  const std::vector<JsonValue>& Items() const { return m_items; }
  const std::vector<std::pair<std::string, JsonValue>>& Members() const { return m_members; }

  // Member lookup; a missing member (or a non-object) gives a null value.
  const JsonValue& operator[](std::string_view key) const;
  bool Has(std::string_view key) const;

  // Shorthands for the common checks on a log event.
  std::string Str(std::string_view key) const { return (*this)[key].AsString(); }
  std::int64_t Int(std::string_view key) const { return (*this)[key].AsInt(); }
  bool Is(std::string_view key, std::string_view value) const {
    const JsonValue& v = (*this)[key];
    return v.m_type == Type::String && v.m_string == value;
  }
  std::vector<std::string> StrArray(std::string_view key) const;

 private:
  friend class JsonParser;
  Type m_type = Type::Null;
  bool m_bool = false;
  double m_number = 0;
  std::string m_string;
  std::vector<JsonValue> m_items;
  std::vector<std::pair<std::string, JsonValue>> m_members;
};

}  // namespace fwu::lab
