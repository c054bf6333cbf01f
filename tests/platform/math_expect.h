#pragma once

#include <gtest/gtest.h>

#include <sstream>

#include "platform/math.h"

namespace platform::testing {

// EXPECT_TRUE(Near(actual, expected)) prints both points when they are too far apart.
inline ::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  if (glm::distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  std::ostringstream out;
  out << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tolerance
      << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
  return ::testing::AssertionFailure() << out.str();
}

}  // namespace platform::testing
