#include "content/market_art.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/mesh_primitives.h"

namespace market::art {
namespace {

using platform::Mesh;
using platform::Vec3;

// The nearest point along the ray where it meets one of the mesh's triangles, either side.
std::optional<float> FirstHit(const Mesh& mesh, Vec3 from, Vec3 direction) {
  std::optional<float> nearest;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
               c = mesh.positions[mesh.indices[t + 2]];
    const Vec3 ab = b - a, ac = c - a, p = glm::cross(direction, ac);
    const float det = glm::dot(ab, p);
    if (std::abs(det) < 1e-12f) continue;
    const Vec3 s = from - a;
    const float u = glm::dot(s, p) / det;
    const Vec3 q = glm::cross(s, ab);
    const float v = glm::dot(direction, q) / det;
    const float along = glm::dot(ac, q) / det;
    if (u < 0.0f || v < 0.0f || u + v > 1.0f || along <= 0.0f) continue;
    if (!nearest || along < *nearest) nearest = along;
  }
  return nearest;
}

// Whatever is left out of a figure must be out of sight: from every side, and along the light
// that lays its shadow, a ray meets the figure where it met it with every part whole.
TEST(PersonFigure, LooksTheSameFromEverySideWithoutItsHiddenTriangles) {
  std::vector<platform::MeshPart> parts = PersonParts({.skin = {0.9f, 0.7f, 0.5f, 1},
                                                       .hair = {0.3f, 0.2f, 0.1f, 1},
                                                       .shirt = {0.2f, 0.5f, 0.9f, 1}},
                                                      {0.2f, 0.2f, 0.3f, 1}, {0.9f, 0.9f, 0.9f, 1});
  parts.push_back({platform::MakeSphere(kHeadRadius + 0.03f, 14, 6),
                   glm::translate(platform::Mat4(1.0f), kHeadCentre + Vec3(0, 0.07f, 0))});
  Mesh whole;
  for (const platform::MeshPart& part : parts)
    whole.Append(part.mesh, part.at);

  const Mesh trimmed = platform::JoinSolids(parts);

  ASSERT_LT(trimmed.triangleCount(), whole.triangleCount() * 9 / 10);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  int hits = 0, differing = 0;
  for (int ray = 0; ray < 1500; ++ray) {
    Vec3 side(unit(random), unit(random), unit(random));
    if (glm::length(side) < 0.1f) continue;
    const Vec3 from = Vec3(0, 0.9f, 0) + glm::normalize(side) * 3.0f;
    const Vec3 target(unit(random) * 0.4f, 0.9f + unit(random) * 0.95f, unit(random) * 0.3f);
    const Vec3 direction = glm::normalize(target - from);
    const std::optional<float> before = FirstHit(whole, from, direction);
    const std::optional<float> after = FirstHit(trimmed, from, direction);
    hits += before.has_value();
    if (before.has_value() != after.has_value() || (before && std::abs(*before - *after) > 1e-4f))
      ++differing;
  }
  EXPECT_GT(hits, 500) << "most rays are aimed at the figure";
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace market::art
