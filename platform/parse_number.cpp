#include "platform/parse_number.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace platform {
namespace {

// A decimal number held digit by digit, converted to the nearest double exactly: the library's
// strtod does the same through long-double helpers that weigh more in the web module than all
// of this. The number is 0.d1d2d3... × 10^point; digits past kMaxDigits only count as "some
// non-zero digit was dropped", which is all rounding needs (no double needs more than 767
// significant digits to be told from its neighbours).
class Decimal {
 public:
  // Reads [-]digits[.digits][(e|E)[+|-]digits] (digits on at least one side of the point), all
  // of `text`; false when it is not such a number.
  bool Read(std::string_view text);
  double ToDouble();

 private:
  // Most numbers in the game's files have a few digits and a small exponent: then the digits'
  // integer and the power of ten are both exact doubles, and the one multiplication or division
  // between them rounds to the nearest double already. Nothing otherwise.
  std::optional<double> Exactly() const;

  static constexpr int kMaxDigits = 800;
  // The largest shift done at once: digit × 2^60 plus a carry still fits 64 bits.
  static constexpr int kMaxShift = 60;

  void Shift(int k);
  void ShiftLeft(int k);
  void ShiftRight(int k);
  void Trim();
  bool RoundsUp(int keep) const;
  std::uint64_t RoundedInteger() const;

  std::array<std::uint8_t, kMaxDigits> digits_{};
  int count_ = 0;
  // Far beyond any double's range either way, and small enough never to overflow.
  static constexpr long long kPointLimit = 100000;
  long long point_ = 0;
  bool negative_ = false;
  bool truncated_ = false;
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool Decimal::Read(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    negative_ = true;
    ++i;
  }
  bool sawDigits = false, sawPoint = false;
  long long significant = 0;  // digits from the first non-zero one, kept or not
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      if (sawPoint) return false;
      sawPoint = true;
      point_ = significant;
    } else if (IsDigit(c)) {
      sawDigits = true;
      if (c == '0' && significant == 0) {
        --point_;  // a leading zero after the point; before it, the point is set again below
        continue;
      }
      ++significant;
      if (count_ < kMaxDigits)
        digits_[count_++] = static_cast<std::uint8_t>(c - '0');
      else if (c != '0')
        truncated_ = true;
    } else {
      break;
    }
  }
  if (!sawDigits) return false;
  if (!sawPoint) point_ = significant;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    const bool negativeExponent = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i == text.size() || !IsDigit(text[i])) return false;
    long long exponent = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
      exponent = std::min(exponent * 10 + (text[i] - '0'), kPointLimit);
    point_ += negativeExponent ? -exponent : exponent;
  }
  point_ = std::clamp(point_, -kPointLimit, kPointLimit);
  Trim();
  return i == text.size();
}

void Decimal::Trim() {
  while (count_ > 0 && digits_[count_ - 1] == 0)
    --count_;
  if (count_ == 0) point_ = 0;
}

void Decimal::Shift(int k) {
  if (count_ == 0) return;
  for (; k > kMaxShift; k -= kMaxShift)
    ShiftLeft(kMaxShift);
  for (; k < -kMaxShift; k += kMaxShift)
    ShiftRight(kMaxShift);
  if (k > 0) ShiftLeft(k);
  if (k < 0) ShiftRight(-k);
}

// × 2^k, from the last digit to the first; a digit that no longer fits at the end is dropped.
void Decimal::ShiftLeft(int k) {
  std::array<std::uint8_t, kMaxDigits + 20> out;  // 2^60 adds at most 19 digits in front
  std::size_t start = out.size();
  std::uint64_t n = 0;
  for (int r = count_ - 1; r >= 0; --r) {
    n += static_cast<std::uint64_t>(digits_[r]) << k;
    out[--start] = static_cast<std::uint8_t>(n % 10);
    n /= 10;
  }
  for (; n > 0; n /= 10)
    out[--start] = static_cast<std::uint8_t>(n % 10);
  const int made = static_cast<int>(out.size() - start);
  point_ += made - count_;
  count_ = std::min(made, kMaxDigits);
  for (int r = count_; r < made; ++r)
    truncated_ = truncated_ || out[start + r] != 0;
  std::copy_n(out.begin() + static_cast<std::ptrdiff_t>(start), count_, digits_.begin());
  Trim();
}

// ÷ 2^k, by long division from the first digit.
void Decimal::ShiftRight(int k) {
  int r = 0, w = 0;
  std::uint64_t n = 0;
  for (; (n >> k) == 0; ++r) {
    if (r >= count_) {
      if (n == 0) {
        count_ = 0;
        return;
      }
      while ((n >> k) == 0) {
        n *= 10;
        ++r;
      }
      break;
    }
    n = n * 10 + digits_[r];
  }
  point_ -= r - 1;
  const std::uint64_t mask = (std::uint64_t{1} << k) - 1;
  for (; r < count_; ++r) {
    digits_[w++] = static_cast<std::uint8_t>(n >> k);
    n = (n & mask) * 10 + digits_[r];
  }
  for (; n > 0; n = (n & mask) * 10) {
    const auto digit = static_cast<std::uint8_t>(n >> k);
    if (w < kMaxDigits)
      digits_[w++] = digit;
    else if (digit > 0)
      truncated_ = true;
  }
  count_ = w;
  Trim();
}

// Whether keeping only the first `keep` digits rounds up: halfway goes to the even neighbour,
// unless dropped digits make it more than halfway.
bool Decimal::RoundsUp(int keep) const {
  if (keep < 0 || keep >= count_) return false;
  if (digits_[keep] == 5 && keep + 1 == count_)
    return truncated_ || (keep > 0 && digits_[keep - 1] % 2 == 1);
  return digits_[keep] >= 5;
}

// The integer part, rounded; only asked for below 2^54.
std::uint64_t Decimal::RoundedInteger() const {
  std::uint64_t n = 0;
  int i = 0;
  for (; i < point_ && i < count_; ++i)
    n = n * 10 + digits_[i];
  for (; i < point_; ++i)
    n *= 10;
  return RoundsUp(static_cast<int>(point_)) ? n + 1 : n;
}

std::optional<double> Decimal::Exactly() const {
  // Powers of ten up to 10^22 are exact doubles, as is an integer of 15 digits.
  constexpr std::array<double, 23> kPowers{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr int kMostDigits = 15;
  const long long exponent = point_ - count_;  // the number is the digits' integer × 10^this
  if (count_ == 0 || count_ > kMostDigits || exponent < -22 || exponent > 22) return std::nullopt;
  std::uint64_t whole = 0;
  for (int i = 0; i < count_; ++i)
    whole = whole * 10 + digits_[static_cast<std::size_t>(i)];
  const double value =
      exponent >= 0 ? static_cast<double>(whole) * kPowers[static_cast<std::size_t>(exponent)]
                    : static_cast<double>(whole) / kPowers[static_cast<std::size_t>(-exponent)];
  return negative_ ? -value : value;
}

double Decimal::ToDouble() {
  if (const std::optional<double> exact = Exactly()) return *exact;
  constexpr int kMantissaBits = 52;
  constexpr int kBias = -1023;
  constexpr int kExponentLimit = 2047;  // all ones: infinity
  // How far to shift to bring the point past n digits: 2^shift ≥ 10^n for the first few n.
  constexpr std::array<int, 9> kShifts{1, 3, 6, 9, 13, 16, 19, 23, 26};
  constexpr int kBigShift = 27;
  const auto shiftFor = [&](long long digits) {
    return digits < static_cast<long long>(kShifts.size())
               ? kShifts[static_cast<std::size_t>(digits)]
               : kBigShift;
  };

  std::uint64_t mantissa = 0;
  int exponent = kBias;
  if (count_ > 0 && point_ > 310) {
    exponent = kExponentLimit + kBias;
  } else if (count_ > 0 && point_ >= -330) {
    // Scale into [0.5, 1) by powers of two, counting them.
    int binary = 0;
    while (point_ > 0) {
      const int n = shiftFor(point_);
      Shift(-n);
      binary += n;
    }
    while (point_ < 0 || (point_ == 0 && digits_[0] < 5)) {
      const int n = shiftFor(-point_);
      Shift(n);
      binary -= n;
    }
    --binary;                  // into [1, 2)
    if (binary < kBias + 1) {  // below the normal range: a denormal, with fewer bits
      const int n = kBias + 1 - binary;
      Shift(-n);
      binary += n;
    }
    if (binary - kBias >= kExponentLimit) {
      exponent = kExponentLimit + kBias;
    } else {
      Shift(1 + kMantissaBits);
      mantissa = RoundedInteger();
      if (mantissa == std::uint64_t{2} << kMantissaBits) {  // rounding carried into a new bit
        mantissa >>= 1;
        ++binary;
      }
      if (binary - kBias >= kExponentLimit) {
        mantissa = 0;
        exponent = kExponentLimit + kBias;
      } else {
        exponent = (mantissa & (std::uint64_t{1} << kMantissaBits)) != 0 ? binary : kBias;
      }
    }
  }
  std::uint64_t bits = mantissa & ((std::uint64_t{1} << kMantissaBits) - 1);
  bits |= static_cast<std::uint64_t>((exponent - kBias) & kExponentLimit) << kMantissaBits;
  if (negative_) bits |= std::uint64_t{1} << 63;
  double value;
  std::memcpy(&value, &bits, sizeof value);  // the web toolchain's library has no bit_cast
  return value;
}

// "inf", "infinity" or "nan" in any case, after the sign.
std::optional<double> ReadSpecial(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  const auto is = [text](std::string_view word) {
    return std::equal(text.begin(), text.end(), word.begin(), word.end(),
                      [](char a, char b) { return (a | 0x20) == b; });
  };
  double value;
  if (is("inf") || is("infinity"))
    value = std::numeric_limits<double>::infinity();
  else if (is("nan"))
    value = std::numeric_limits<double>::quiet_NaN();
  else
    return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

std::optional<double> ParseDouble(std::string_view text) {
  Decimal decimal;
  if (decimal.Read(text)) return decimal.ToDouble();
  return ReadSpecial(text);
}

}  // namespace platform
