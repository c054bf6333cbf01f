#include "app/lib/plain_pointer_line.h"

#include <charconv>
#include <cmath>

#include "platform/parse_number.h"

namespace market {
namespace {

bool IsJsonSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A number as JSON writes it: its value and whether it was written without a fraction or an
// exponent (the full reader tells whole numbers from the others the same way).
struct Number {
  double value = 0.0;
  bool whole = true;
};

// Walks one line front to back; each read either takes what it expects or fails.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool Take(char c) {
    SkipSpace();
    if (pos_ == text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  bool AtEnd() {
    SkipSpace();
    return pos_ == text_.size();
  }

  // A string without escapes or control characters, without its quotes.
  std::optional<std::string_view> PlainString() {
    if (!Take('"')) return std::nullopt;
    const std::size_t start = pos_;
    for (; pos_ < text_.size(); ++pos_) {
      const unsigned char c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') return text_.substr(start, pos_++ - start);
      if (c == '\\' || c < 0x20) return std::nullopt;
    }
    return std::nullopt;
  }

  std::optional<Number> ReadNumber() {
    SkipSpace();
    const std::size_t start = pos_;
    Number number;
    Skip('-');
    if (Skip('0')) {
      // JSON has no leading zeros.
    } else if (!SkipDigits()) {
      return std::nullopt;
    }
    if (Skip('.')) {
      number.whole = false;
      if (!SkipDigits()) return std::nullopt;
    }
    if (Skip('e') || Skip('E')) {
      number.whole = false;
      if (!Skip('+')) Skip('-');
      if (!SkipDigits()) return std::nullopt;
    }
    const std::string_view token = text_.substr(start, pos_ - start);
    if (number.whole) {
      std::int64_t whole = 0;
      const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), whole);
      // Beyond 64 bits the full reader keeps the number as a fraction; it reads those.
      if (error != std::errc() || end != token.data() + token.size()) return std::nullopt;
      number.value = static_cast<double>(whole);
      return number;
    }
    const std::optional<double> value = platform::ParseDouble(token);
    if (!value) return std::nullopt;
    number.value = *value;
    return number;
  }

 private:
  void SkipSpace() {
    while (pos_ < text_.size() && IsJsonSpace(text_[pos_]))
      ++pos_;
  }
  bool Skip(char c) {
    if (pos_ == text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  bool SkipDigits() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsDigit(text_[pos_]))
      ++pos_;
    return pos_ > start;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

std::optional<platform::PointerEventType> PointerType(std::string_view name) {
  if (name == "down") return platform::PointerEventType::Down;
  if (name == "move") return platform::PointerEventType::Move;
  if (name == "up") return platform::PointerEventType::Up;
  return std::nullopt;
}

// A value the game keeps as a float: infinite there, it is refused.
bool FitsFloat(double value) {
  return std::isfinite(static_cast<float>(value));
}

}  // namespace

std::optional<ScriptedPointerEvent> ReadPlainPointerLine(std::string_view text,
                                                         std::int64_t frame) {
  Cursor cursor(text);
  if (!cursor.Take('{')) return std::nullopt;
  std::optional<double> t, x, y;
  std::optional<platform::PointerEventType> type;
  std::optional<int> touches;
  do {
    const std::optional<std::string_view> key = cursor.PlainString();
    if (!key || !cursor.Take(':')) return std::nullopt;
    if (*key == "type") {
      const std::optional<std::string_view> name = cursor.PlainString();
      if (type || !name || !(type = PointerType(*name))) return std::nullopt;
      continue;
    }
    const std::optional<Number> number = cursor.ReadNumber();
    if (!number || !FitsFloat(number->value)) return std::nullopt;
    if (*key == "touches") {
      if (touches || !number->whole || number->value < 0.0 || number->value > 10.0)
        return std::nullopt;
      touches = static_cast<int>(number->value);
      continue;
    }
    std::optional<double>* field = *key == "t" ? &t : *key == "x" ? &x : *key == "y" ? &y : nullptr;
    if (!field || *field) return std::nullopt;
    *field = number->value;
  } while (cursor.Take(','));
  if (!cursor.Take('}') || !cursor.AtEnd()) return std::nullopt;
  if (!t || *t < 0.0 || !type || !x || !y) return std::nullopt;

  ScriptedPointerEvent scripted{*t, {}, frame};
  scripted.event.type = *type;
  scripted.event.position = {static_cast<float>(*x), static_cast<float>(*y)};
  if (touches) scripted.event.touches = *touches;
  return scripted;
}

}  // namespace market
