#pragma once

#include "platform/math.h"
#include "platform/mesh.h"

namespace platform {

// Low-poly shapes with normals, uvs and one vertex colour, centred on the origin with +y up;
// round ones are smooth-shaded around their axis and flat on their caps. Content code builds the
// level from these, joined with Mesh::Append. Segment counts below the minimum are raised to it.
Mesh MakeBox(Vec3 size, Color color = Color(1.0f));
// A box whose edges and corners are rounded with radius (at most half the smallest side).
Mesh MakeRoundedBox(Vec3 size, float radius, int segments = 3, Color color = Color(1.0f));
// Axis along y, from −height/2 to +height/2; at least 3 segments.
Mesh MakeCylinder(float radius, float height, int segments = 16, Color color = Color(1.0f));
// Base at −height/2, tip at +height/2; at least 3 segments.
Mesh MakeCone(float radius, float height, int segments = 16, Color color = Color(1.0f));
// At least 3 segments around and 2 rings from pole to pole.
Mesh MakeSphere(float radius, int segments = 16, int rings = 8, Color color = Color(1.0f));
// Total height along y including the round ends (at least 2 × radius).
Mesh MakeCapsule(float radius, float height, int segments = 16, int rings = 8,
                 Color color = Color(1.0f));
// Flat in x-z, facing +y, split into subdivisions × subdivisions squares.
Mesh MakePlane(Vec2 size, int subdivisions = 1, Color color = Color(1.0f));

}  // namespace platform
