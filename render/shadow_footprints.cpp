/*
 * Works out which part of the static shadows' picture must be drawn again when the static meshes
 * or the light change. Update keeps one ground footprint and revision per mesh, by index, joins
 * the old and new footprints of what changed, and turns that ground into texels and a list of
 * meshes to draw. Cover chooses the ground and size of the picture, and FromAbove gives the matrix
 * that draws onto that same ground, so it belongs after Update.
 */
#include "render/shadow_footprints.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// The rectangle lies in the ground plane: its y holds world z. A mesh without caster indices has
// an empty footprint.
GroundRect FootprintOf(const MergedMesh& mesh, Vec3 light, float groundHeight) {
  if (mesh.casterIndexCount == 0) return {};
  const Bounds shadow = WithShadow(mesh.casterBounds, light, groundHeight);
  return {{shadow.low.x, shadow.low.z}, {shadow.high.x, shadow.high.z}};
}

}  // namespace

// Rectangles that only share an edge do not overlap.
bool GroundRect::Overlaps(const GroundRect& other) const {
  return !empty() && !other.empty() && low.x < other.high.x && other.low.x < high.x &&
         low.y < other.high.y && other.low.y < high.y;
}

bool GroundRect::Holds(const GroundRect& other) const {
  return other.empty() || (!empty() && glm::all(glm::lessThanEqual(low, other.low)) &&
                           glm::all(glm::lessThanEqual(other.high, high)));
}

GroundRect GroundRect::Joined(const GroundRect& other) const {
  if (other.empty()) return *this;
  if (empty()) return other;
  return {glm::min(low, other.low), glm::max(high, other.high)};
}

ShadowFootprints::Redraw ShadowFootprints::Update(const std::vector<MergedMesh>& statics,
                                                  Vec3 light, float groundHeight) {
  const bool relit = light != light_;
  light_ = light;
  const std::size_t known = revisions_.size();
  // Runs over the longer of the old and new lists, so a mesh that has gone still gets its old
  // shadow cleared.
  const std::size_t count = std::max(statics.size(), footprints_.size());
  footprints_.resize(count);
  revisions_.resize(count, 0);
  GroundRect stale;
  bool changed = relit;
  for (std::size_t i = 0; i < count; ++i) {
    const bool kept = i < statics.size();
    // A new slot starts with revision 0, which a new mesh may have as well; `i < known` keeps it
    // from being taken for unchanged.
    if (!relit && kept && i < known && revisions_[i] == statics[i].revision) continue;
    const GroundRect now = kept ? FootprintOf(statics[i], light, groundHeight) : GroundRect{};
    // Both places count: a footprint moving from x 2..4 to 5..7 makes 2..7 stale, the old part to
    // clear and the new to draw.
    stale = stale.Joined(footprints_[i]).Joined(now);
    footprints_[i] = now;
    revisions_[i] = kept ? statics[i].revision : 0;
    changed = true;
  }
  footprints_.resize(statics.size());
  revisions_.resize(statics.size());

  Redraw redraw;
  if (!changed) return redraw;
  GroundRect shadows;
  for (const GroundRect& footprint : footprints_)
    shadows = shadows.Joined(footprint);
  // The covered ground stays while the shadows fit in it, even if they shrink, so small moves
  // within the margin redraw only the stale texels.
  if (relit || !covered_.Holds(shadows)) {
    Cover(shadows);
    redraw.remade = true;
    redraw.texels = {0, 0, width_, height_};
  } else {
    redraw.texels = TexelsOf(stale);
  }
  if (redraw.texels.empty()) return redraw;
  // Every shadow reaching a texel that is cleared is drawn again, also one reaching only the
  // rounding at the edge of the stale ground.
  const GroundRect cleared = GroundOf(redraw.texels);
  for (std::size_t i = 0; i < footprints_.size(); ++i)
    if (footprints_[i].Overlaps(cleared)) redraw.meshes.push_back(i);
  return redraw;
}

Mat4 ShadowFootprints::FromAbove() const {
  // Maps the covered ground to -1..1. With x from -10 to 30 the scale is 0.05 and the offset -0.5,
  // so -10 lands on -1 and 30 on 1. Height is dropped, and the lower limit avoids dividing by zero
  // on empty ground.
  const Vec2 scale = 2.0f / glm::max(covered_.high - covered_.low, Vec2(1e-6f));
  Mat4 m(0.0f);
  m[0][0] = scale.x;  // x across the picture
  m[2][1] = scale.y;  // z up it
  m[3] = Vec4(-1.0f - covered_.low.x * scale.x, -1.0f - covered_.low.y * scale.y, 0.0f, 1.0f);
  return m;
}

void ShadowFootprints::Cover(const GroundRect& shadows) {
  if (shadows.empty()) {
    covered_ = {};
    width_ = height_ = 0;
    return;
  }
  covered_ = {shadows.low - Vec2(kMargin), shadows.high + Vec2(kMargin)};
  const Vec2 size = covered_.high - covered_.low;
  const auto texels = [&](float metres) {
    // Ground too large for maxTexels_ gets coarser texels, separately on each axis, so the texel
    // size is later derived from the covered ground and not from kTexelsPerMetre.
    return std::clamp(static_cast<int>(std::ceil(metres * kTexelsPerMetre)), 1, maxTexels_);
  };
  width_ = texels(size.x);
  height_ = texels(size.y);
}

// The texels the ground touches, one more on each side for rounding.
TexelRect ShadowFootprints::TexelsOf(const GroundRect& ground) const {
  if (ground.empty() || covered_.empty()) return {};
  const Vec2 texel = (covered_.high - covered_.low) / Vec2(width_, height_);
  // With texels of 0.1, ground from 2.05 to 3.02 past the low edge gives 19 to 32, the end being
  // exclusive.
  const Vec2 low = glm::floor((ground.low - covered_.low) / texel) - 1.0f;
  const Vec2 high = glm::ceil((ground.high - covered_.low) / texel) + 1.0f;
  const auto clamped = [](float t, int size) {
    return static_cast<int>(std::clamp(t, 0.0f, static_cast<float>(size)));
  };
  return {clamped(low.x, width_), clamped(low.y, height_), clamped(high.x, width_),
          clamped(high.y, height_)};
}

GroundRect ShadowFootprints::GroundOf(const TexelRect& texels) const {
  const Vec2 texel = (covered_.high - covered_.low) / Vec2(width_, height_);
  return {covered_.low + Vec2(texels.x0, texels.y0) * texel,
          covered_.low + Vec2(texels.x1, texels.y1) * texel};
}

}  // namespace render
