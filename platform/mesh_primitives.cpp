/*
 * Builds boxes, rounded boxes, cylinders, cones, spheres, capsules and planes centred on the
 * origin, with normals, uvs and one colour. Each maker clamps its counts to a usable minimum, adds
 * vertices and triangles through a Builder and takes the finished mesh at the end. Spheres and
 * capsules share LatLong and differ just in the rows they pass. Round shapes measure their angle
 * from +z towards +x, and the corner order of the triangles depends on that direction.
 */
#include "platform/mesh_primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

class Builder {
 public:
  // Room for the shape's vertices and triangles is made up front: growing four arrays a vertex at
  // a time cost more than working the vertices out.
  Builder(const char* name, Color color, std::size_t vertices, std::size_t triangles)
      : color_(color) {
    mesh_.name = name;
    mesh_.positions.reserve(vertices);
    mesh_.normals.reserve(vertices);
    mesh_.uvs.reserve(vertices);
    mesh_.colors.reserve(vertices);
    mesh_.indices.reserve(3 * triangles);
  }

  // Adds to all four arrays together so they stay the same length, and returns the new vertex's
  // index for use in triangles.
  std::uint32_t Vertex(Vec3 position, Vec3 normal, Vec2 uv) {
    mesh_.positions.push_back(position);
    mesh_.normals.push_back(normal);
    mesh_.uvs.push_back(uv);
    mesh_.colors.push_back(color_);
    return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
  }
  // Corners in order such that cross(b − a, c − a) points outward.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }
  // Splits along the a–c diagonal, so the corners must go round the outline in order, with the
  // same outward rule as Triangle.
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  std::uint32_t next() const { return static_cast<std::uint32_t>(mesh_.positions.size()); }
  // Moves the mesh out, so this must be the last use of the builder.
  Mesh Take() { return std::move(mesh_); }

 private:
  Mesh mesh_;
  Color color_;
};

// A box face: outward normal n and in-plane axes u, v with cross(u, v) = n.
struct Face {
  Vec3 n, u, v;
};
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

// The half size along an axis-aligned unit direction, whatever its sign: axis (0, 0, -1) with half
// (1, 2, 3) gives 3.
float Along(Vec3 axis, Vec3 half) {
  return glm::dot(glm::abs(axis), half);
}

// Grid lines along one face axis of half size h for a rounding of radius r: tangent spacing
// gives equal angle steps on the rounded part, so both neighbouring faces meet at 45 degrees.
std::vector<float> RoundedSamples(float h, float r, int segments) {
  std::vector<float> s;
  s.reserve(2 * segments + 2);
  // The part within flat of the centre stays level. For h = 1, r = 0.25 and 2 segments the lines
  // are at about -1, -0.854, -0.75, 0.75, 0.854 and 1.
  const float flat = h - r;
  for (int k = segments; k >= 1; --k)
    s.push_back(-flat - r * std::tan(std::numbers::pi_v<float> / 4.0f * k / segments));
  s.push_back(-flat);
  s.push_back(flat);
  for (int k = 1; k <= segments; ++k)
    s.push_back(flat + r * std::tan(std::numbers::pi_v<float> / 4.0f * k / segments));
  return s;
}

// Rows of a latitude-longitude surface: polar angle from the top, and a vertical shift.
struct Row {
  float polar;
  float lift;
};

Mesh LatLong(const char* name, float radius, int segments, const std::vector<Row>& rows,
             Color color) {
  const int columns = segments + 1;  // the seam is doubled so uvs wrap cleanly
  // The triangle count is an upper limit, since the two pole rows use half of theirs. There must
  // be at least two rows, because the row count less one is also a divisor below.
  Builder b(name, color, rows.size() * columns, 2 * (rows.size() - 1) * segments);
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const float sinP = std::sin(rows[j].polar), cosP = std::cos(rows[j].polar);
    for (int i = 0; i < columns; ++i) {
      const float a = kTau * i / segments;
      // Used as both the direction from the centre and the normal. The lift shifts just the
      // position, so a raised row keeps its shading.
      const Vec3 n(sinP * std::sin(a), cosP, sinP * std::cos(a));
      b.Vertex(
          n * radius + Vec3(0.0f, rows[j].lift, 0.0f), n,
          Vec2(static_cast<float>(i) / segments, 1.0f - static_cast<float>(j) / (rows.size() - 1)));
    }
  }
  for (std::size_t j = 0; j + 1 < rows.size(); ++j) {
    for (int i = 0; i < segments; ++i) {
      const auto at = [&](std::size_t row, int col) {
        return static_cast<std::uint32_t>(row * columns + col);
      };
      const std::uint32_t a = at(j, i), bl = at(j + 1, i), br = at(j + 1, i + 1), d = at(j, i + 1);
      // The first and last rows are the poles: skip the halves that have no area there.
      if (j + 2 < rows.size()) b.Triangle(a, bl, br);
      if (j > 0) b.Triangle(a, br, d);
    }
  }
  return b.Take();
}

// Gives rings + 1 rows from the top pole at angle 0 to the bottom pole at pi, both included.
std::vector<Row> SphereRows(int rings) {
  std::vector<Row> rows;
  for (int j = 0; j <= rings; ++j)
    rows.push_back({std::numbers::pi_v<float> * j / rings, 0.0f});
  return rows;
}

}  // namespace

Mesh MakeBox(Vec3 size, Color color) {
  // The faces share no corners, as each needs its own flat normal: 6 × 4 vertices and 6 × 2
  // triangles.
  Builder b("Box", color, 24, 12);
  // The absolute value makes a negative size build the same box instead of turning its faces
  // inside out.
  const Vec3 half = glm::abs(size) * 0.5f;
  for (const Face& f : kFaces) {
    const Vec3 c = f.n * Along(f.n, half);
    const Vec3 u = f.u * Along(f.u, half);
    const Vec3 v = f.v * Along(f.v, half);
    const std::uint32_t first = b.next();
    b.Vertex(c - u - v, f.n, {0, 0});
    b.Vertex(c + u - v, f.n, {1, 0});
    b.Vertex(c + u + v, f.n, {1, 1});
    b.Vertex(c - u + v, f.n, {0, 1});
    b.Quad(first, first + 1, first + 2, first + 3);
  }
  return b.Take();
}

Mesh MakeRoundedBox(Vec3 size, float radius, int segments, Color color) {
  segments = std::max(segments, 1);
  // Each face is a grid of 2 * segments + 2 lines each way.
  const std::size_t lines = 2 * segments + 2;
  Builder b("RoundedBox", color, 6 * lines * lines, 12 * (lines - 1) * (lines - 1));
  const Vec3 half = glm::abs(size) * 0.5f;
  // The rounding can't exceed the smallest half size. For size (2, 1, 1) and radius 0.75, r
  // becomes 0.5 and the inner box shrinks to a line from x = -0.5 to 0.5.
  const float r = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
  const Vec3 inner = half - Vec3(r);
  for (const Face& f : kFaces) {
    const std::vector<float> us = RoundedSamples(Along(f.u, half), r, segments);
    const std::vector<float> vs = RoundedSamples(Along(f.v, half), r, segments);
    const std::uint32_t first = b.next();
    for (std::size_t j = 0; j < vs.size(); ++j) {
      for (std::size_t i = 0; i < us.size(); ++i) {
        const Vec3 onBox = f.n * Along(f.n, half) + f.u * us[i] + f.v * vs[j];
        // The nearest point of the inner box is the centre of rounding. For a cube of size 2 with
        // r = 0.25, the corner (1, 1, 1) has its core at (0.75, 0.75, 0.75); going 0.25 from there
        // along the diagonal puts the vertex at about 0.894 on each axis. On the flat middle of a
        // face the offset is straight out, so the vertex stays on the box.
        const Vec3 core = glm::clamp(onBox, -inner, inner);
        const Vec3 offset = onBox - core;
        // With radius 0 the core and the box point coincide and give no direction, so the face
        // normal is used.
        const Vec3 n = glm::dot(offset, offset) > 0.0f ? glm::normalize(offset) : f.n;
        b.Vertex(
            core + n * r, n,
            Vec2(static_cast<float>(i) / (us.size() - 1), static_cast<float>(j) / (vs.size() - 1)));
      }
    }
    const auto at = [&](std::size_t i, std::size_t j) {
      return first + static_cast<std::uint32_t>(j * us.size() + i);
    };
    for (std::size_t j = 0; j + 1 < vs.size(); ++j)
      for (std::size_t i = 0; i + 1 < us.size(); ++i)
        b.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
  }
  return b.Take();
}

Mesh MakeCylinder(float radius, float height, int segments, Color color) {
  segments = std::max(segments, 3);
  // The side has segments + 1 vertex pairs, as the seam is doubled for the uvs, and each cap has a
  // centre and segments + 1 rim points: 4 * segments + 6 in all.
  Builder b("Cylinder", color, 4 * segments + 6, 4 * segments);
  const float y = std::abs(height) * 0.5f;
  const std::uint32_t side = b.next();
  for (int i = 0; i <= segments; ++i) {
    const float a = kTau * i / segments;
    const Vec3 dir(std::sin(a), 0.0f, std::cos(a));
    const float u = static_cast<float>(i) / segments;
    b.Vertex(dir * radius + Vec3(0, -y, 0), dir, {u, 0});
    b.Vertex(dir * radius + Vec3(0, y, 0), dir, {u, 1});
  }
  for (int i = 0; i < segments; ++i) {
    // Vertices were added as bottom, top pairs, so + 1 is the top above this one, and + 2 and + 3
    // are the next pair.
    const std::uint32_t bottom = side + 2 * i;
    b.Quad(bottom, bottom + 2, bottom + 3, bottom + 1);
  }
  // The caps need rim vertices of their own, because their normals point up or down while the
  // side's point outwards.
  for (const float capY : {y, -y}) {
    const Vec3 n(0.0f, capY > 0.0f ? 1.0f : -1.0f, 0.0f);
    const std::uint32_t centre = b.Vertex(Vec3(0, capY, 0), n, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
      const float a = kTau * i / segments;
      b.Vertex(Vec3(std::sin(a) * radius, capY, std::cos(a) * radius), n,
               {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (std::uint32_t i = 1; i <= static_cast<std::uint32_t>(segments); ++i) {
      // Rim points run from +z towards +x, which faces up in this order; the bottom cap swaps two
      // corners to face down.
      if (capY > 0.0f) {
        b.Triangle(centre, centre + i, centre + i + 1);
      } else {
        b.Triangle(centre, centre + i + 1, centre + i);
      }
    }
  }
  return b.Take();
}

Mesh MakeCone(float radius, float height, int segments, Color color) {
  segments = std::max(segments, 3);
  Builder b("Cone", color, 4 * segments + 2, 2 * segments);
  const float h = std::abs(height);
  const float y = h * 0.5f;
  for (int i = 0; i < segments; ++i) {
    const float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments, am = (a0 + a1) * 0.5f;
    // Perpendicular to the slope from rim to tip: for radius 3 and height 4 the normal leans 0.8
    // outwards and 0.6 up.
    const auto slant = [&](float a) {
      return glm::normalize(Vec3(std::sin(a) * h, radius, std::cos(a) * h));
    };
    const auto rim = [&](float a) { return Vec3(std::sin(a) * radius, -y, std::cos(a) * radius); };
    const std::uint32_t p0 = b.Vertex(rim(a0), slant(a0), {a0 / kTau, 0});
    const std::uint32_t p1 = b.Vertex(rim(a1), slant(a1), {a1 / kTau, 0});
    // The point of a cone has no single normal, so each segment gets its own tip vertex with the
    // normal of its middle angle.
    const std::uint32_t tip = b.Vertex(Vec3(0, y, 0), slant(am), {am / kTau, 1});
    b.Triangle(p0, p1, tip);
  }
  const Vec3 down(0.0f, -1.0f, 0.0f);
  const std::uint32_t centre = b.Vertex(Vec3(0, -y, 0), down, {0.5f, 0.5f});
  for (int i = 0; i <= segments; ++i) {
    const float a = kTau * i / segments;
    b.Vertex(Vec3(std::sin(a) * radius, -y, std::cos(a) * radius), down,
             {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
  }
  for (std::uint32_t i = 1; i <= static_cast<std::uint32_t>(segments); ++i)
    b.Triangle(centre, centre + i + 1, centre + i);
  return b.Take();
}

Mesh MakeSphere(float radius, int segments, int rings, Color color) {
  // Fewer than 3 segments or 2 rings would enclose no volume.
  return LatLong("Sphere", radius, std::max(segments, 3), SphereRows(std::max(rings, 2)), color);
}

Mesh MakeCapsule(float radius, float height, int segments, int rings, Color color) {
  rings = std::max(rings, 2);
  rings += rings % 2;  // an even count puts a row on the equator, where the straight part starts
  // The height includes both round ends: radius 0.5 and height 2 give a lift of 0.5, so the poles
  // sit at ±1. A height below twice the radius gives lift 0, which is a plain sphere.
  const float lift = std::max(std::abs(height) * 0.5f - radius, 0.0f);
  std::vector<Row> rows;
  for (Row row : SphereRows(rings)) {
    // The small tolerance lets the equator row be recognized even if its computed angle is off by
    // a rounding error.
    const bool upper = row.polar < std::numbers::pi_v<float> * 0.5f - 1e-4f;
    const bool lower = row.polar > std::numbers::pi_v<float> * 0.5f + 1e-4f;
    // The equator is added twice, once at each end of the straight part, and LatLong joins the two
    // rows into the wall. With 4 rings, the 5 sphere rows become 6.
    if (!upper && !lower) {
      rows.push_back({row.polar, lift});
      rows.push_back({row.polar, -lift});
      continue;
    }
    rows.push_back({row.polar, upper ? lift : -lift});
  }
  return LatLong("Capsule", radius, std::max(segments, 3), rows, color);
}

Mesh MakePlane(Vec2 size, int subdivisions, Color color) {
  subdivisions = std::max(subdivisions, 1);
  const Vec2 half = glm::abs(size) * 0.5f;
  const int n = subdivisions + 1;
  Builder b("Plane", color, n * n, 2 * subdivisions * subdivisions);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const Vec2 t(static_cast<float>(i) / subdivisions, static_cast<float>(j) / subdivisions);
      // The same 0..1 fractions place the vertex and serve as its uv, so u runs along x and v
      // along z.
      b.Vertex(Vec3(-half.x + 2.0f * half.x * t.x, 0.0f, -half.y + 2.0f * half.y * t.y), kUp, t);
    }
  }
  const auto at = [&](int i, int j) { return static_cast<std::uint32_t>(j * n + i); };
  for (int j = 0; j < subdivisions; ++j)
    for (int i = 0; i < subdivisions; ++i)
      b.Quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
  return b.Take();
}

}  // namespace platform
