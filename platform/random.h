#pragma once

#include <cstdint>

namespace platform {

// The one process-wide random generator. Its draws depend only on the seed, never on the
// standard library or the platform, so a seeded headless run replays exactly.
class Random {
 public:
  static void Seed(std::uint64_t seed);
  // An integer in [a, b): b is never drawn. Returns a when b <= a.
  static int Range(int a, int b);
  // A float between a and b, both ends included (a and b may come in either order).
  static float Range(float a, float b);
  // A float in [0, 1], both ends included.
  static float Value();
  // The next raw 32 bits.
  static std::uint32_t Next();
};

}  // namespace platform
