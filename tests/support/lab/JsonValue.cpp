/*
 * Parses one JSON text by recursive descent and answers lookups on the resulting tree. Parse runs
 * a JsonParser over the text; ParseValue picks a branch from the first character, and arrays and
 * objects call it again for their contents. The parsing methods share one cursor, m_at, and report
 * failure by returning false with a message in error, which passes up unchanged. Lookups scan the
 * members in text order.
 */
#include "tests/support/lab/JsonValue.h"

#include <cstdlib>

namespace fwu::lab {

// Holds only a view, so the text must outlive the parser. The cursor is never rewound, so each
// parser serves one text.
class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : m_text(text) {}

  bool ParseDocument(JsonValue& out) {
    if (!ParseValue(out, 0)) return false;
    SkipSpaces();
    // Spaces after the value are fine, such as the newline ending a log line, but "{} {}" fails at
    // offset 3.
    if (m_at != m_text.size()) return Fail("trailing characters");
    return true;
  }
  std::string error;

 private:
  static constexpr int kMaxDepth = 64;

  // Returns false so that callers can fail in one statement. The offset is the cursor's, which may
  // already be past the offending character: "[1 2]" reports offset 4 for the 2 at offset 3.
  bool Fail(const char* what) {
    error = std::string(what) + " at offset " + std::to_string(m_at);
    return false;
  }
  void SkipSpaces() {
    while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' ||
                                    m_text[m_at] == '\r')) {
      ++m_at;
    }
  }
  bool Literal(std::string_view word) {
    // substr shortens the piece near the end of the text, so a cut-off "tr" simply compares
    // unequal.
    if (m_text.substr(m_at, word.size()) != word) return Fail("unknown literal");
    m_at += word.size();
    return true;
  }

  // The outermost value has depth 0 and each container adds one, so a value at depth 65 is
  // refused. This bounds the recursion on the call stack.
  bool ParseValue(JsonValue& out, int depth) {
    if (depth > kMaxDepth) return Fail("nesting too deep");
    SkipSpaces();
    if (m_at >= m_text.size()) return Fail("unexpected end");
    const char c = m_text[m_at];
    if (c == '{') return ParseObject(out, depth);
    if (c == '[') return ParseArray(out, depth);
    if (c == '"') {
      out.m_type = JsonValue::Type::String;
      return ParseString(out.m_string);
    }
    if (c == 't') {
      out.m_type = JsonValue::Type::Bool;
      out.m_bool = true;
      return Literal("true");
    }
    if (c == 'f') {
      out.m_type = JsonValue::Type::Bool;
      return Literal("false");
    }
    // Needs no assignment: out arrives newly constructed and is Null already.
    if (c == 'n') return Literal("null");
    return ParseNumber(out);
  }

  bool ParseNumber(JsonValue& out) {
    const std::size_t start = m_at;
    while (m_at < m_text.size() && std::string_view("+-0123456789.eE").find(m_text[m_at]) != std::string_view::npos) {
      ++m_at;
    }
    if (start == m_at) return Fail("unexpected character");
    // strtod needs a terminated string, which a view does not promise, hence the copy. It must
    // consume every collected character: "1-2" is collected whole, but strtod stops after the 1
    // and the number is refused.
    const std::string digits(m_text.substr(start, m_at - start));
    char* end = nullptr;
    out.m_number = std::strtod(digits.c_str(), &end);
    if (end != digits.c_str() + digits.size()) return Fail("malformed number");
    out.m_type = JsonValue::Type::Number;
    return true;
  }

  // The one caller passes codes from 0x100 to 0xFFFF, so two or three bytes come out: 0x20AC
  // becomes E2 82 AC.
  static void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }

  // Expects the cursor on the opening quote and leaves it after the closing one. Unescaped bytes
  // are copied as they are, so UTF-8 in the text passes through.
  bool ParseString(std::string& out) {
    ++m_at;  // opening quote
    while (m_at < m_text.size()) {
      const char c = m_text[m_at++];
      if (c == '"') return true;
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (m_at >= m_text.size()) break;
      const char e = m_text[m_at++];
      switch (e) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          if (m_at + 4 > m_text.size()) return Fail("short \\u escape");
          const std::string hex(m_text.substr(m_at, 4));
          char* end = nullptr;
          const unsigned code = static_cast<unsigned>(std::strtoul(hex.c_str(), &end, 16));
          // Catches a conversion that stopped early, as "12G4" does at the G.
          if (end != hex.c_str() + 4) return Fail("malformed \\u escape");
          m_at += 4;
          if (code <= 0xFF) out.push_back(static_cast<char>(code));  // a byte, as router-sim writes it
          else AppendUtf8(out, code);
          break;
        }
        default: return Fail("unknown escape");
      }
    }
    return Fail("unterminated string");
  }

  bool ParseArray(JsonValue& out, int depth) {
    out.m_type = JsonValue::Type::Array;
    ++m_at;
    SkipSpaces();
    // The empty array is handled before the loop, which demands a value each time round. That is
    // also why "[1,]" fails.
    if (m_at < m_text.size() && m_text[m_at] == ']') {
      ++m_at;
      return true;
    }
    while (true) {
      JsonValue item;
      if (!ParseValue(item, depth + 1)) return false;
      out.m_items.push_back(std::move(item));
      SkipSpaces();
      if (m_at >= m_text.size()) return Fail("unterminated array");
      if (m_text[m_at] == ']') {
        ++m_at;
        return true;
      }
      if (m_text[m_at++] != ',') return Fail("expected , or ]");
    }
  }

  bool ParseObject(JsonValue& out, int depth) {
    out.m_type = JsonValue::Type::Object;
    ++m_at;
    SkipSpaces();
    if (m_at < m_text.size() && m_text[m_at] == '}') {
      ++m_at;
      return true;
    }
    while (true) {
      SkipSpaces();
      if (m_at >= m_text.size() || m_text[m_at] != '"') return Fail("expected a member name");
      std::string key;
      if (!ParseString(key)) return false;
      SkipSpaces();
      if (m_at >= m_text.size() || m_text[m_at++] != ':') return Fail("expected :");
      JsonValue value;
      if (!ParseValue(value, depth + 1)) return false;
      // Repeated names are all kept in order. For {"a":1,"a":2} Members() has both, while a lookup
      // of "a" finds the first, 1.
      out.m_members.emplace_back(std::move(key), std::move(value));
      SkipSpaces();
      if (m_at >= m_text.size()) return Fail("unterminated object");
      if (m_text[m_at] == '}') {
        ++m_at;
        return true;
      }
      if (m_text[m_at++] != ',') return Fail("expected , or }");
    }
  }

  std::string_view m_text;
  std::size_t m_at = 0;
};

// On failure the partly filled value is dropped; on success *error is left untouched.
std::optional<JsonValue> JsonValue::Parse(std::string_view text, std::string* error) {
  JsonParser parser(text);
  JsonValue value;
  if (!parser.ParseDocument(value)) {
    if (error != nullptr) *error = parser.error;
    return std::nullopt;
  }
  return value;
}

const JsonValue& JsonValue::operator[](std::string_view key) const {
  // Shared and static, so the returned reference stays valid and lookups can be chained through
  // missing members.
  static const JsonValue null;
  for (const auto& [name, value] : m_members) {
    if (name == key) return value;
  }
  return null;
}

// Tells a member that is present with the value null from a missing one, which operator[] cannot.
bool JsonValue::Has(std::string_view key) const {
  for (const auto& member : m_members) {
    if (member.first == key) return true;
  }
  return false;
}

std::vector<std::string> JsonValue::StrArray(std::string_view key) const {
  std::vector<std::string> strings;
  // An item that is not a string adds an empty string, so positions match the array's.
  for (const JsonValue& item : (*this)[key].Items()) strings.push_back(item.AsString());
  return strings;
}

}  // namespace fwu::lab
