#include "platform/random.h"

#include <algorithm>

namespace platform {
namespace {

// xoshiro128** (Blackman and Vigna): small, fast, and fully specified by its integer steps.
struct Xoshiro128 {
  std::uint32_t s[4];

  static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

  std::uint32_t Next() {
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
  }

  // SplitMix64 spreads any seed (0 included) over a state that is never all zero.
  void Seed(std::uint64_t seed) {
    for (int i = 0; i < 4; i += 2) {
      seed += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      z ^= z >> 31;
      s[i] = static_cast<std::uint32_t>(z);
      s[i + 1] = static_cast<std::uint32_t>(z >> 32);
    }
  }
};

Xoshiro128& Generator() {
  static Xoshiro128 generator = [] {
    Xoshiro128 g{};
    g.Seed(0);
    return g;
  }();
  return generator;
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
  Generator().Seed(seed);
}

std::uint32_t Random::Next() {
  return Generator().Next();
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  // Lemire's multiply-and-reject: unbiased, and the same integers on every platform.
  std::uint64_t product = std::uint64_t{Next()} * span;
  std::uint32_t low = static_cast<std::uint32_t>(product);
  if (low < span) {
    const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
    while (low < threshold) {
      product = std::uint64_t{Next()} * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(product >> 32));
}

float Random::Value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1.0 as well as 0.0.
  return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) {
  const float t = Value();
  if (t == 1.0f) return b;
  const float value = a + (b - a) * t;
  // Rounding must not carry a draw past either end.
  return std::clamp(value, std::min(a, b), std::max(a, b));
}

}  // namespace platform
