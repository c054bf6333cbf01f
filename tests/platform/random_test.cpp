#include "platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace platform {
namespace {

constexpr int kDraws = 20000;

struct IntCase {
  int a, b;
  int lowest, highest;  // the range every draw must cover exactly
};

TEST(RandomTest, IntRangeExcludesUpperBound) {
  const IntCase cases[] = {
      {0, 2, 0, 1},
      {0, 1, 0, 0},
      {-3, 3, -3, 2},
      {5, 5, 5, 5},
      {7, 3, 7, 7},  // degenerate: a
      {INT_MIN, INT_MIN + 3, INT_MIN, INT_MIN + 2},
      {INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX - 1},
  };
  Random::Seed(11);
  for (const IntCase& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i)
      seen.insert(Random::Range(c.a, c.b));
    EXPECT_EQ(*seen.begin(), c.lowest) << c.a << ".." << c.b;
    EXPECT_EQ(*seen.rbegin(), c.highest) << c.a << ".." << c.b;
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.highest - c.lowest + 1));
  }
}

TEST(RandomTest, FullIntRangeStaysInside) {
  Random::Seed(3);
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    const int v = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, IntRangeIsUniform) {
  Random::Seed(5);
  int counts[3] = {};
  for (int i = 0; i < 30000; ++i)
    ++counts[Random::Range(0, 3)];
  for (int count : counts)
    EXPECT_NEAR(count, 10000, 400);
}

struct FloatCase {
  float a, b;
};

TEST(RandomTest, FloatRangeIncludesBothEnds) {
  const FloatCase cases[] = {{0.0f, 1.0f}, {-2.5f, 4.0f}, {3.0f, -1.0f}, {0.8f, 1.2f}};
  Random::Seed(7);
  for (const FloatCase& c : cases) {
    const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    for (int i = 0; i < kDraws; ++i) {
      const float v = Random::Range(c.a, c.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

// Both ends are reachable: the seeds below (found by search) start with the lowest and the
// highest 24-bit draw, which must map exactly onto the ends.
TEST(RandomTest, ExtremeDrawsMapOntoTheEnds) {
  Random::Seed(3054910);
  EXPECT_EQ(Random::Value(), 0.0f);
  Random::Seed(19333426);
  EXPECT_EQ(Random::Value(), 1.0f);
  Random::Seed(19333426);
  EXPECT_EQ(Random::Range(-2.0f, 0.1f), 0.1f);
  Random::Seed(19333426);
  EXPECT_EQ(Random::Range(5.0f, -3.0f), -3.0f);
  Random::Seed(3054910);
  EXPECT_EQ(Random::Range(0.3f, 7.0f), 0.3f);
}

TEST(RandomTest, SameSeedSameDrawsOnEveryPlatform) {
  Random::Seed(42);
  std::vector<std::uint32_t> first;
  for (int i = 0; i < 4; ++i)
    first.push_back(Random::Next());
  // Fixed reference values: a change here breaks replays of recorded runs.
  EXPECT_EQ(first, (std::vector<std::uint32_t>{1776835114u, 4165204688u, 17111135u, 2317295270u}));

  // The mapping onto ranges is ours too, so it is pinned as well.
  Random::Seed(42);
  EXPECT_EQ(Random::Range(0, 10), 4);
  EXPECT_EQ(Random::Range(100, 200), 196);
  EXPECT_EQ(Random::Value(), 66840.0f / 16777215.0f);
  Random::Seed(43);
  EXPECT_NE(Random::Next(), first[0]);
}

}  // namespace
}  // namespace platform
