#include "platform/parse_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace platform {
namespace {

TEST(ParseDoubleTest, AcceptsWholeDecimalNumbersOnly) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"1.5", 1.5}, {"-2e3", -2000.0}, {"0", 0.0},   {".25", 0.25},  {"", {}},       {" 1", {}},
      {"1 ", {}},   {"+1", {}},        {"0x10", {}}, {"-0x1p3", {}}, {"1.5abc", {}}, {"abc", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseDouble(c.text), c.expected) << "'" << c.text << "'";
}

TEST(ParseDoubleTest, ReadsInfinityAndNanForCallersToReject) {
  ASSERT_TRUE(ParseDouble("inf"));
  EXPECT_TRUE(std::isinf(*ParseDouble("inf")));
  ASSERT_TRUE(ParseDouble("nan"));
  EXPECT_TRUE(std::isnan(*ParseDouble("nan")));
}

// The C library's strtod rounds correctly here, so it is the reference, bit for bit.
void ExpectAsStrtod(const std::string& text) {
  const std::optional<double> read = ParseDouble(text);
  ASSERT_TRUE(read) << text;
  const double expected = std::strtod(text.c_str(), nullptr);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(expected))
      << text << ": " << *read << " instead of " << expected;
}

TEST(ParseDoubleTest, RoundsToTheNearestDoubleLikeStrtod) {
  const std::string zeros(1000, '0');
  const std::vector<std::string> texts = {
      // Halfway between two doubles: to the even one, unless anything follows.
      "9007199254740993", "9007199254740995", "9007199254740993.000000000000001",
      "9007199254740993." + zeros + "1", "9007199254740992.9999999999",
      // The ends of the range: largest, overflow, smallest normal, denormals, underflow.
      "1.7976931348623157e308", "1.7976931348623158e308", "1.797693134862315807e308",
      "1.7976931348623159e308", "1e309", "2.2250738585072011e-308", "2.2250738585072012e-308",
      "2.2250738585072014e-308", "4.9406564584124654e-324", "2.4703282292062327e-324",
      "2.4703282292062328e-324", "1e-320", "1e-324", "1e-400", "-0", "-0.0", "0e999",
      // Classic hard cases, long and oddly placed digits, large exponents.
      "0.1", "0.3", "1e23", "8.98846567431158e307", "5e-324", "123456789012345678901234567890e-10",
      "0." + zeros + "1e1000", "1" + zeros + "e-1000", "1" + zeros + zeros + "e-1990",
      "0.000000000000000000000000000000000000000000000000000000000000000000000000001e-250",
      "3.14159265358979323846264338327950288419716939937510582097494459230781640628620899",
      "1e99999999999999999999", "1e-99999999999999999999", "1."};
  for (const std::string& text : texts)
    ExpectAsStrtod(text);
}

TEST(ParseDoubleTest, MatchesStrtodOnManyNumbers) {
  std::mt19937_64 random(20261225);
  char text[64];
  for (int i = 0; i < 20000; ++i) {
    // A double of any bit pattern, written with 17, 16 and 15 digits (the last two often fall
    // between doubles).
    double value;
    do {
      value = std::bit_cast<double>(random());
    } while (!std::isfinite(value));
    for (int digits : {17, 16, 15}) {
      std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
      ExpectAsStrtod(text);
    }
    // Up to 25 random digits with the point anywhere, times a power of ten in the double range.
    std::string decimal = std::to_string(random() % 100000000000000000ull);
    decimal += std::to_string(random() % 100000000ull);
    decimal.resize(1 + random() % decimal.size());
    decimal.insert(random() % (decimal.size() + 1), ".");
    if (decimal == ".") decimal = "0";
    decimal += "e" + std::to_string(static_cast<int>(random() % 700) - 350);
    ExpectAsStrtod(decimal);
  }
}

// Few digits and a small exponent, as the game's files mostly hold, on both sides of where the
// digits or the power of ten stop being exact doubles.
TEST(ParseDoubleTest, MatchesStrtodOnShortNumbers) {
  for (const char* text : {"691.2", "-0.05", "123456789012345e22", "123456789012345e23",
                           "1234567890123456", "999999999999999e-22", "999999999999999e-23", "1e22",
                           "1e23", "1e-22", "1e-23", "0.000123456789012345", "-7e-1"})
    ExpectAsStrtod(text);
  std::mt19937_64 random(20261226);
  for (int i = 0; i < 20000; ++i) {
    std::string decimal = std::to_string(random() % 1000000000000000000ull);
    decimal.resize(1 + random() % std::min<std::size_t>(decimal.size(), 17));
    decimal.insert(random() % (decimal.size() + 1), ".");
    if (decimal == ".") decimal = "0";
    decimal += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
    ExpectAsStrtod(decimal);
  }
}

}  // namespace
}  // namespace platform
