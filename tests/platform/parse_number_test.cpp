#include "platform/parse_number.h"

#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace platform
