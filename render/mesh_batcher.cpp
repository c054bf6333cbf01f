#include "render/mesh_batcher.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace render {

namespace {

// One shared tint and the lit shader: what a merged mesh can show. A tint above 1 brightens
// vertex colours past what eight bits per channel hold.
bool Mergeable(const MeshDraw& d) {
  return !d.transparent && d.lit && d.mesh && !d.mesh->indices.empty() && d.color.a > 0.0f &&
         std::max({d.color.r, d.color.g, d.color.b}) <= 1.0f;
}

void HashIn(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

}  // namespace

std::size_t MeshBatcher::PlacedHash::operator()(const Placed& p) const {
  std::size_t seed = std::hash<const void*>()(p.mesh.get());
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      HashIn(seed, std::hash<float>()(p.model[c][r]));
  for (int k = 0; k < 4; ++k)
    HashIn(seed, std::hash<float>()(p.color[k]));
  HashIn(seed, p.castsShadow);
  return seed;
}

void MeshBatcher::Gather(const std::vector<MeshDraw>& draws, const FrameView& view,
                         std::vector<const MeshDraw*>& unmerged) {
  ++frame_;
  repeats_.clear();
  movingDraws_.clear();
  for (const MeshDraw& d : draws) {
    if (!Mergeable(d)) {
      unmerged.push_back(&d);
      continue;
    }
    Placed placed{d.mesh, d.model, d.color, d.castsShadow};
    // Deformed meshes change under the same placement, so they never settle.
    if (d.dynamic) {
      KeepMoving(std::move(placed), d.bounds, view);
      continue;
    }
    const std::size_t repeat = repeats_[placed]++;
    std::vector<Seen>& copies = seen_[placed];
    if (copies.size() <= repeat) copies.push_back({frame_, frame_, -1});
    Seen& seen = copies[repeat];
    seen.lastFrame = frame_;
    if (seen.staticMesh < 0 && frame_ - seen.firstFrame >= kSettleFrames) Settle(placed, seen);
    if (seen.staticMesh < 0) KeepMoving(std::move(placed), d.bounds, view);
  }
  DropVanished();
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].dirty) Rebuild(i);
  if (!movingDraws_.empty() || !moving_.indices.empty()) MergeMoving();
}

void MeshBatcher::KeepMoving(Placed placed, const Bounds& bounds, const FrameView& view) {
  const bool shown = view.Shows(bounds);
  if (shown || (placed.castsShadow && view.ShowsShadowOf(bounds)))
    movingDraws_.push_back({std::move(placed), shown});
}

// Casters seen only by their shadow, then the casters in view, then the rest in view: the shadow
// pass draws the first two groups and the lit pass the last two, each as one range.
void MeshBatcher::MergeMoving() {
  moving_.vertices.clear();
  moving_.indices.clear();
  const auto append = [&](bool casters, bool shown) {
    for (const Moving& m : movingDraws_)
      if (m.placed.castsShadow == casters && m.shown == shown)
        AppendMesh(*m.placed.mesh, m.placed.model, m.placed.color, moving_.vertices,
                   moving_.indices);
  };
  append(true, false);
  moving_.firstShown = moving_.indices.size();
  append(true, true);
  moving_.casterIndexCount = moving_.indices.size();
  const std::size_t casterVertices = moving_.vertices.size();
  append(false, true);
  Seal(moving_, casterVertices);
}

// Into the newest static mesh of its patch with room; meshes emptied by vanished draws are
// filled again.
void MeshBatcher::Settle(const Placed& placed, Seen& seen) {
  const std::size_t vertices = placed.mesh->positions.size();
  const glm::ivec2 cell(glm::floor(Vec2(placed.model[3].x, placed.model[3].z) / kCellSize));
  std::size_t index = slots_.size();
  for (std::size_t i = slots_.size(); i-- > 0;) {
    const Slot& slot = slots_[i];
    if (slot.members.empty() ||
        (slot.cell == cell && slot.vertexCount + vertices <= kMaxStaticVertices)) {
      index = i;
      break;
    }
  }
  if (index == slots_.size()) {
    slots_.emplace_back();
    static_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.cell = cell;
  slot.members.push_back(placed);
  slot.vertexCount += vertices;
  slot.dirty = true;
  seen.staticMesh = static_cast<int>(index);
}

void MeshBatcher::DropVanished() {
  for (auto it = seen_.begin(); it != seen_.end();) {
    std::vector<Seen>& copies = it->second;
    while (!copies.empty() && copies.back().lastFrame != frame_) {
      if (const int index = copies.back().staticMesh; index >= 0) {
        Slot& slot = slots_[static_cast<std::size_t>(index)];
        slot.members.erase(std::find(slot.members.begin(), slot.members.end(), it->first));
        slot.vertexCount -= it->first.mesh->positions.size();
        slot.dirty = true;
      }
      copies.pop_back();
    }
    it = copies.empty() ? seen_.erase(it) : std::next(it);
  }
}

void MeshBatcher::Rebuild(std::size_t index) {
  Merge(slots_[index].members, static_[index]);
  slots_[index].dirty = false;
}

void MeshBatcher::Merge(const std::vector<Placed>& draws, MergedMesh& out) {
  out.vertices.clear();
  out.indices.clear();
  std::vector<std::pair<float, const Placed*>> lying;
  for (const Placed& p : draws) {
    if (p.castsShadow)
      AppendMesh(*p.mesh, p.model, p.color, out.vertices, out.indices);
    else
      lying.emplace_back(TopOf(p), &p);
  }
  out.casterIndexCount = out.indices.size();
  const std::size_t casterVertices = out.vertices.size();
  // Stable, so floors at one height keep their order and a tie between them looks as before.
  std::stable_sort(lying.begin(), lying.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [top, p] : lying)
    AppendMesh(*p->mesh, p->model, p->color, out.vertices, out.indices);
  out.firstShown = 0;
  Seal(out, casterVertices);
}

float MeshBatcher::TopOf(const Placed& placed) {
  float top = -std::numeric_limits<float>::max();
  for (const Vec3& position : placed.mesh->positions)
    top = std::max(top, (placed.model * Vec4(position, 1.0f)).y);
  return top;
}

// Finds the bounds of what was merged, and of its casters (the first vertices), and marks it
// changed.
void MeshBatcher::Seal(MergedMesh& out, std::size_t casterVertices) {
  Bounds bounds{Vec3(std::numeric_limits<float>::max()), Vec3(-std::numeric_limits<float>::max())};
  out.casterBounds = {};
  for (std::size_t i = 0; i < out.vertices.size(); ++i) {
    bounds.low = glm::min(bounds.low, out.vertices[i].position);
    bounds.high = glm::max(bounds.high, out.vertices[i].position);
    if (i + 1 == casterVertices) out.casterBounds = bounds;
  }
  out.bounds = out.vertices.empty() ? Bounds{} : bounds;
  ++out.revision;
}

}  // namespace render
