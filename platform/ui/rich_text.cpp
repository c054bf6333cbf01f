/*
 * Turns label markup into lines of styled runs in one pass over the characters. Parser keeps the
 * open tags as state, and each plain character is appended with the style that state gives at that
 * moment. TryTag reads a tag, and Open and Close change the state. The value parsers return
 * nothing for input they cannot read, in which case the tag's '<' is kept as text. Styles carry on
 * across line breaks, since a new line touches none of that state.
 */
#include "platform/ui/rich_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/parse_number.h"

namespace platform {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for most negative values, which a non-ASCII char can have, so each
  // character goes through unsigned char.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

std::optional<float> ParseNumber(std::string_view s) {
  const std::optional<double> value = ParseDouble(s);
  // Checked after narrowing, since a double such as 1e39 is finite but too large for a float.
  if (!value || !std::isfinite(static_cast<float>(*value))) return {};
  return static_cast<float>(*value);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#XX" or the digits of a longer hex colour, one channel per call; -1 when not hex.
int HexByte(std::string_view s, std::size_t at, bool shortForm) {
  if (shortForm) {
    const int d = HexDigit(s[at]);
    // One digit stands for itself doubled: 8 becomes 0x88, since 8 * 17 = 136.
    return d < 0 ? -1 : d * 17;
  }
  const int hi = HexDigit(s[at]), lo = HexDigit(s[at + 1]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

std::optional<Color> ParseHexColor(std::string_view hex) {
  const std::size_t n = hex.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return {};
  const bool shortForm = n <= 4;
  const std::size_t width = shortForm ? 1 : 2;
  const std::size_t channels = n / width;
  // Alpha stays 1 when only three channels are given: F80 reads as 255, 136, 0 and opaque.
  Color c{0.0f, 0.0f, 0.0f, 1.0f};
  for (std::size_t i = 0; i < channels; ++i) {
    const int byte = HexByte(hex, i * width, shortForm);
    if (byte < 0) return {};
    c[static_cast<int>(i)] = static_cast<float>(byte) / 255.0f;
  }
  return c;
}

std::optional<Color> ParseColor(std::string_view value) {
  value = Unquote(value);
  if (!value.empty() && value.front() == '#') return ParseHexColor(value.substr(1));
  static const std::array<std::pair<std::string_view, Color>, 8> kNamed{{
      {"black", {0.0f, 0.0f, 0.0f, 1.0f}},
      {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},
      {"green", {0.0f, 1.0f, 0.0f, 1.0f}},
      {"orange", {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
      {"purple", {160.0f / 255.0f, 32.0f / 255.0f, 240.0f / 255.0f, 1.0f}},
      {"red", {1.0f, 0.0f, 0.0f, 1.0f}},
      {"white", {1.0f, 1.0f, 1.0f, 1.0f}},
      {"yellow", {1.0f, 1.0f, 0.0f, 1.0f}},
  }};
  const std::string name = Lower(value);
  for (const auto& [known, color] : kNamed)
    if (name == known) return color;
  return {};
}

std::optional<float> ParseAlpha(std::string_view value) {
  value = Unquote(value);
  if (value.size() != 3 || value.front() != '#') return {};
  const int byte = HexByte(value, 1, false);
  if (byte < 0) return {};
  return static_cast<float>(byte) / 255.0f;
}

// One of the two is in force: points above 0 is an absolute size, otherwise the scale applies.
struct Size {
  float scale = 1.0f;
  float points = 0.0f;
};

std::optional<Size> ParseSize(std::string_view value) {
  value = Unquote(value);
  if (value.ends_with('%')) {
    const auto n = ParseNumber(value.substr(0, value.size() - 1));
    if (!n || *n < 0.0f) return {};
    return Size{*n / 100.0f, 0.0f};
  }
  if (value.ends_with("px")) value.remove_suffix(2);
  const auto n = ParseNumber(value);
  // Zero is refused here though 0% is allowed, because 0 points stands for no absolute size.
  if (!n || *n <= 0.0f) return {};
  return Size{1.0f, *n};
}

// Serves a single Run, which moves the lines out. Size, colour and material have separate stacks,
// so tags of different kinds may close in another order than they opened.
class Parser {
 public:
  explicit Parser(bool richText) : richText_(richText) {}

  std::vector<TextLine> Run(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\n') {
        NewLine();
      } else if (c == '\r') {
        // Dropped so that a "\r\n" pair makes one break.
        continue;
      } else if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
        NewLine();
        ++i;
      } else if (c == '<' && richText_) {
        const std::size_t consumed = TryTag(text, i);
        if (consumed == 0) {
          Append(c);
        } else {
          // The loop adds one more: for "<b>" at 0, 3 are consumed, i becomes 2 and reading goes
          // on at 3.
          i += consumed - 1;
        }
      } else {
        Append(c);
      }
    }
    return std::move(lines_);
  }

 private:
  void NewLine() { lines_.emplace_back(); }

  void Append(char c) {
    auto& runs = lines_.back().runs;
    const TextStyle style = Current();
    // A run starts only when a character arrives in a new style, so tags with nothing between them
    // leave no empty run.
    if (runs.empty() || !(runs.back().style == style)) runs.push_back({"", style});
    runs.back().text.push_back(c);
  }

  TextStyle Current() const {
    TextStyle s;
    // Only the innermost size counts: 50% inside 50% is half the label's size, not a quarter.
    if (!sizes_.empty()) {
      s.sizeScale = sizes_.back().scale;
      s.sizePoints = sizes_.back().points;
    }
    if (!colors_.empty()) s.color = colors_.back();
    s.alpha = alpha_;
    if (!materials_.empty()) s.material = materials_.back();
    s.bold = bold_ > 0;
    s.italic = italic_ > 0;
    return s;
  }

  // Length of the tag starting at text[at] (its '<') when it was read and applied, else 0.
  std::size_t TryTag(std::string_view text, std::size_t at) {
    // Stopping at another '<' or a line break leaves a stray '<' as text: in "a < b <i>" the
    // second one still opens a tag.
    const std::size_t close = text.find_first_of("<>\n", at + 1);
    if (close == std::string_view::npos || text[close] != '>') return 0;
    std::string_view inside = text.substr(at + 1, close - at - 1);
    const bool closing = !inside.empty() && inside.front() == '/';
    if (closing) inside.remove_prefix(1);
    const std::size_t eq = inside.find('=');
    const std::string name = Lower(inside.substr(0, eq));
    const bool hasValue = eq != std::string_view::npos;
    const std::string_view value = hasValue ? inside.substr(eq + 1) : std::string_view();
    const bool applied = closing ? (!hasValue && Close(name)) : Open(name, hasValue, value);
    return applied ? close - at + 1 : 0;
  }

  bool Open(const std::string& name, bool hasValue, std::string_view value) {
    if (!hasValue) {
      if (name == "br") {
        NewLine();
      } else if (name == "b") {
        ++bold_;
      } else if (name == "i") {
        ++italic_;
      } else {
        return false;
      }
      return true;
    }
    if (name == "size") {
      const auto size = ParseSize(value);
      if (size) sizes_.push_back(*size);
      return size.has_value();
    }
    if (name == "color") {
      const auto color = ParseColor(value);
      if (color) colors_.push_back(*color);
      return color.has_value();
    }
    if (name == "alpha") {
      const auto alpha = ParseAlpha(value);
      // Alpha is a single value, not a stack: a later tag replaces it, and closing it goes back to
      // 1.
      if (alpha) alpha_ = *alpha;
      return alpha.has_value();
    }
    if (name == "material") {
      const std::string_view material = Unquote(value);
      if (!material.empty()) materials_.emplace_back(material);
      return !material.empty();
    }
    return false;
  }

  bool Close(const std::string& name) {
    // A known closing tag with nothing open still returns true, so it is swallowed instead of
    // shown.
    if (name == "size") {
      if (!sizes_.empty()) sizes_.pop_back();
    } else if (name == "color") {
      if (!colors_.empty()) colors_.pop_back();
    } else if (name == "material") {
      if (!materials_.empty()) materials_.pop_back();
    } else if (name == "alpha") {
      alpha_ = 1.0f;
    } else if (name == "b") {
      // Stopping at zero keeps a stray closing tag from cancelling the next opening one.
      bold_ = std::max(0, bold_ - 1);
    } else if (name == "i") {
      italic_ = std::max(0, italic_ - 1);
    } else {
      return false;
    }
    return true;
  }

  bool richText_;
  // Starts with one blank line, which Append relies on and which empty text returns.
  std::vector<TextLine> lines_{1};
  std::vector<Size> sizes_;
  std::vector<Color> colors_;
  std::vector<std::string> materials_;
  float alpha_ = 1.0f;
  int bold_ = 0;
  int italic_ = 0;
};

}  // namespace

std::vector<TextLine> ParseRichText(std::string_view text, bool richText) {
  return Parser(richText).Run(text);
}

}  // namespace platform
