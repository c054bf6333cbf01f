/*
 * Parses JSON text into a value in one pass, checking syntax, UTF-8 and number range on the way.
 * ReadValue yields a finished scalar or empty container, leaving the containers it opened on
 * open_; Read puts that value into the innermost one and closes whatever it completes. The helpers
 * share the position at_ and move it past what they accept. Error stores what went wrong with its
 * line and column, and Read returns that as a failed Result.
 */
#include "platform/json_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/parse_number.h"

namespace platform {
namespace {

using nlohmann::json;

// Reads one value without recursion, so a damaged file nested a million deep cannot overflow
// the stack: the arrays and objects still open wait on a list of their own.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // For [1,2] the array waits on open_, 1 is added, the comma breaks back to ReadValue, 2 is
  // added, and the closing bracket moves the array into value. With open_ then empty, only white
  // space may follow. A Reader serves one text once, as at_ is not reset.
  Result<json> Read() {
    if (!SkipByteOrderMark()) return Fail("a byte-order mark must be EF BB BF");
    json value;
    for (;;) {
      if (!ReadValue(value)) return Failed();
      // Closes every container the value completes, then goes on after the comma.
      for (;;) {
        if (open_.empty()) {
          SkipSpace();
          if (at_ != text_.size()) return Fail("unexpected text after the value");
          return value;
        }
        // Fetched anew each round: reading a value can grow open_, and closing a container pops
        // it.
        Open& top = open_.back();
        // An object key given twice keeps the later value.
        if (top.value.is_array())
          top.value.push_back(std::move(value));
        else
          top.value[top.key] = std::move(value);
        SkipSpace();
        const char closing = top.value.is_array() ? ']' : '}';
        if (Take(',')) {
          // The next key is read here, so a comma before } fails as a missing string key; [1,]
          // fails in ReadValue as an invalid literal.
          if (top.value.is_object() && !ReadKey(top.key)) return Failed();
          break;
        }
        if (!Take(closing))
          return Fail(closing == ']' ? "expected ',' or ']'" : "expected ',' or '}'");
        // Moved out before the pop destroys top; the next round places the finished container in
        // the one around it.
        value = std::move(top.value);
        open_.pop_back();
      }
    }
  }

 private:
  struct Open {
    json value;
    std::string key;  // in an object, the key of the value being read
  };

  // A value, or the start of a container: its first element is then read by the next call.
  bool ReadValue(json& value) {
    // Each opening bracket goes round again instead of recursing, so [[ costs two entries on open_
    // and no extra stack.
    for (;;) {
      SkipSpace();
      if (at_ == text_.size()) return Error("unexpected end of input");
      const char c = text_[at_];
      if (c == '[' || c == '{') {
        ++at_;
        open_.push_back({c == '[' ? json::array() : json::object(), {}});
        SkipSpace();
        // Only here may a container close without a value before it, which is how [] and {} are
        // accepted while a trailing comma is not.
        if (Take(c == '[' ? ']' : '}')) {
          value = std::move(open_.back().value);
          open_.pop_back();
          return true;
        }
        if (c == '{' && !ReadKey(open_.back().key)) return false;
        continue;
      }
      if (c == '"') {
        std::string text;
        if (!ReadString(text)) return false;
        value = std::move(text);
        return true;
      }
      if (c == '-' || (c >= '0' && c <= '9')) return ReadNumber(value);
      return ReadLiteral(value);
    }
  }

  // `"key" :` of an object's member.
  bool ReadKey(std::string& key) {
    SkipSpace();
    if (at_ == text_.size() || text_[at_] != '"') return Error("expected a string key");
    key.clear();
    if (!ReadString(key)) return false;
    SkipSpace();
    return Take(':') || Error("expected ':'");
  }

  bool ReadLiteral(json& value) {
    if (TakeWord("true"))
      value = true;
    else if (TakeWord("false"))
      value = false;
    else if (TakeWord("null"))
      value = nullptr;
    else
      return Error("invalid literal");
    return true;
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
  bool ReadNumber(json& value) {
    const std::size_t start = at_;
    Take('-');
    // A leading 0 stands alone: in 01 the number ends after the 0, and Read refuses the 1.
    if (!Take('0') && !TakeDigits()) return Error("invalid number");
    bool whole = true;
    if (Take('.')) {
      whole = false;
      if (!TakeDigits()) return Error("invalid number: expected a digit after '.'");
    }
    if (Take('e') || Take('E')) {
      whole = false;
      if (!Take('+')) Take('-');
      if (!TakeDigits()) return Error("invalid number: expected a digit in the exponent");
    }
    const std::string_view token = text_.substr(start, at_ - start);
    const char* first = token.data();
    const char* last = first + token.size();
    // A whole number too large for 64 bits is read as a double, as the JSON library does.
    if (whole && token.front() == '-') {
      std::int64_t n = 0;
      if (std::from_chars(first, last, n).ec == std::errc()) {
        value = n;
        return true;
      }
    } else if (whole) {
      // Unsigned, so values up to 18446744073709551615 stay exact; one more overflows and goes on
      // to ParseDouble.
      std::uint64_t n = 0;
      if (std::from_chars(first, last, n).ec == std::errc()) {
        value = n;
        return true;
      }
    }
    const std::optional<double> number = ParseDouble(token);
    if (!number || !std::isfinite(*number)) return Error("number overflow");
    value = *number;
    return true;
  }

  bool ReadString(std::string& out) {
    ++at_;  // the opening quote
    for (;;) {
      if (at_ == text_.size()) return Error("unterminated string");
      const auto c = static_cast<unsigned char>(text_[at_++]);
      if (c == '"') return true;
      if (c == '\\') {
        if (!ReadEscape(out)) return false;
      } else if (c < 0x20) {
        return Error("control character in a string must be escaped");
      } else if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (!ReadMultiByte(c, out)) {
        return Error("invalid UTF-8 in a string");
      }
    }
  }

  bool ReadEscape(std::string& out) {
    if (at_ == text_.size()) return Error("unterminated string");
    const char e = text_[at_++];
    switch (e) {
      case '"':
      case '\\':
      case '/':
        out += e;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        break;
      default:
        return Error("invalid escape in a string");
    }
    std::uint32_t code = 0;
    if (!ReadHex(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return Error("a low surrogate without a high one");
    if (code >= 0xD800 && code <= 0xDBFF) {
      std::uint32_t low = 0;
      if (!Take('\\') || !Take('u') || !ReadHex(low) || low < 0xDC00 || low > 0xDFFF)
        return Error("a high surrogate must be followed by a low one");
      // For D83D followed by DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(code, out);
    return true;
  }

  bool ReadHex(std::uint32_t& code) {
    if (text_.size() - at_ < 4) return Error("\\u needs four hex digits");
    const char* first = text_.data() + at_;
    const auto [end, error] = std::from_chars(first, first + 4, code, 16);
    // from_chars stops at the first character that is not a hex digit, so 12g4 ends early and the
    // end check catches it.
    if (error != std::errc() || end != first + 4) return Error("\\u needs four hex digits");
    at_ += 4;
    return true;
  }

  // Puts the top bits in a lead byte and six bits in each byte after it: 0xE9 becomes C3 A9 and
  // 0x20AC becomes E2 82 AC. ReadEscape passes no surrogates and nothing above 0x10FFFF.
  static void AppendUtf8(std::uint32_t code, std::string& out) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // A character of two to four bytes whose first byte `lead` was read: no overlong forms, no
  // surrogates, nothing above U+10FFFF.
  bool ReadMultiByte(unsigned char lead, std::string& out) {
    int more;
    unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
    // C0 and C1 could only start overlong two-byte forms, so they fall to the last branch with
    // stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2;
      // After E0 a byte below A0 would spell a character under U+0800, which fits in two bytes;
      // after ED one above 9F would spell a surrogate.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3;
      // F0 needs at least 90 to reach U+10000, and F4 at most 8F to stay within U+10FFFF.
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (text_.size() - at_ < static_cast<std::size_t>(more)) return false;
    out += static_cast<char>(lead);
    // The narrowed range holds for the first byte only; later ones take 80 to BF.
    for (int i = 0; i < more; ++i, low = 0x80, high = 0xBF) {
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (c < low || c > high) return false;
      out += static_cast<char>(c);
      ++at_;
    }
    return true;
  }

  bool SkipByteOrderMark() {
    if (text_.empty() || static_cast<unsigned char>(text_[0]) != 0xEF) return true;
    // May pass the end of a text shorter than three bytes; the comparison then fails and Error
    // clamps the position.
    at_ = 3;
    return text_.substr(0, 3) == "\xEF\xBB\xBF";
  }

  void SkipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }

  bool Take(char c) {
    if (at_ == text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }

  bool TakeWord(std::string_view word) {
    // On a mismatch at_ stays put, so ReadLiteral can try the next word.
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  bool TakeDigits() {
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
      ++at_;
    return at_ > start;
  }

  // Notes what is wrong, and where: the line and column at which reading stopped.
  bool Error(const char* what) {
    std::size_t line = 1, lineStart = 0;
    const std::size_t end = std::min(at_, text_.size());
    for (std::size_t i = 0; i < end; ++i)
      if (text_[i] == '\n') ++line, lineStart = i + 1;
    error_ = "parse error at line " + std::to_string(line) + ", column " +
             std::to_string(end - lineStart + 1) + ": " + what;
    return false;
  }
  Result<json> Fail(const char* what) {
    Error(what);
    return Failed();
  }
  Result<json> Failed() const { return Result<json>::Failure(error_); }

  std::string_view text_;
  std::size_t at_ = 0;
  std::vector<Open> open_;
  std::string error_;
};

}  // namespace

Result<json> ParseJson(std::string_view text) {
  return Reader(text).Read();
}

}  // namespace platform
