/*
 * Works out UI rectangles from anchors, pivots and parent sizes, and keeps local positions in step
 * with them. Two counters, one for the layout fields of all rects and one for the scene's
 * hierarchy, tell when a kept rectangle or anchor reference is stale. The setters store through
 * Assign, which moves the layout counter; a later Sync compares the old reference with the new one
 * and shifts the local position.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>
#include <cstring>

#include "platform/game_object.h"
#include "platform/scene.h"

namespace platform {
namespace {

// Grows whenever an anchor, pivot or size of any rect changes, so kept rects are found again.
// The UI pass sets most of them to the values they already have each frame.
std::uint64_t layoutChanges = 1;

void Assign(Vec2& field, Vec2 value) {
  // Compares bits, so storing the same NaN again counts as unchanged and does not make the kept
  // rects stale.
  if (std::memcmp(&field, &value, sizeof value) == 0) return;
  field = value;
  ++layoutChanges;
}

}  // namespace

std::uint64_t RectTransform::layoutGeneration() {
  return layoutChanges;
}

RectTransform::Placed RectTransform::placed() const {
  return {layoutChanges, gameObject().scene().hierarchyGeneration(), transform().localPosition()};
}

bool RectTransform::StillPlaced(const Placed& placed) const {
  return placed.layoutGeneration == layoutChanges &&
         placed.hierarchyGeneration == gameObject().scene().hierarchyGeneration() &&
         SameBits(placed.localPosition, transform().localPosition());
}

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

void RectTransform::SetAnchorMin(Vec2 v) {
  // Syncing first records the reference for the old anchors, and a later Sync shifts the position
  // by the difference. Without this, a rect not yet synced would take the new reference as its
  // starting point and stay put.
  Sync();
  Assign(anchorMin_, v);
}

void RectTransform::SetAnchorMax(Vec2 v) {
  Sync();
  Assign(anchorMax_, v);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  Sync();
  Assign(anchorMin_, min);
  Assign(anchorMax_, max);
}

void RectTransform::SetPivot(Vec2 v) {
  Sync();
  Assign(pivot_, v);
}

void RectTransform::SetSizeDelta(Vec2 v) {
  // No Sync here, as a rect's own size plays no part in its anchor reference.
  Assign(sizeDelta_, v);
}

RectTransform* RectTransform::parentRect() const {
  const Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
  const std::uint64_t hierarchy = gameObject().scene().hierarchyGeneration();
  // The kept generations start at 0 and the layout counter at 1, so the first call always
  // computes.
  if (rectLayoutGeneration_ != layoutChanges || rectHierarchyGeneration_ != hierarchy) {
    const RectTransform* parent = parentRect();
    const Vec2 parentSize = parent ? parent->rect().size() : Vec2(0.0f);
    // Anchors from 0 to 1 in a parent 400 wide with a delta of -20 give a width of 380.
    const Vec2 size = sizeDelta_ + (anchorMax_ - anchorMin_) * parentSize;
    rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    rectLayoutGeneration_ = layoutChanges;
    rectHierarchyGeneration_ = hierarchy;
  }
  return rect_;
}

Vec2 RectTransform::AnchorReference() const {
  const RectTransform* parent = parentRect();
  if (!parent) return Vec2(0.0f);
  const Rect p = parent->rect();
  const Vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return p.min() + anchor * p.size();
}

void RectTransform::Sync() {
  const Transform* parent = transform().parent();
  const std::uint64_t hierarchy = gameObject().scene().hierarchyGeneration();
  // The reference comes from the anchors, the pivot and the rects above, which change only with
  // the two generations: while both hold it is the one kept (most frames change neither).
  if (synced_ && parent == syncedParent_ && syncedLayoutGeneration_ == layoutChanges &&
      syncedHierarchyGeneration_ == hierarchy)
    return;
  const Vec2 reference = AnchorReference();
  Vec3 local = transform().localPosition();
  if (synced_ && parent == syncedParent_) {
    if (reference != anchorReference_) {
      local += Vec3(reference - anchorReference_, 0.0f);
      transform().SetLocalPosition(local);
    }
  } else if (pending_ && parentRect()) {
    // The pending position is used only if the local one is still what SetAnchoredPosition wrote;
    // an object moved since then stays where it is. Either way the note is dropped below.
    if (Vec2(local) == pending_->local) {
      transform().SetLocalPosition(Vec3(reference + pending_->anchored, local.z));
    }
    pending_.reset();
  }
  // Under a new parent with nothing pending, the local position stays and the new reference
  // becomes the baseline, so the anchored position may read differently.
  synced_ = true;
  syncedParent_ = parent;
  anchorReference_ = reference;
  syncedLayoutGeneration_ = layoutChanges;
  syncedHierarchyGeneration_ = hierarchy;
}

Vec2 RectTransform::anchoredPosition() {
  Sync();
  return Vec2(transform().localPosition()) - anchorReference_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  Sync();
  const Vec3 local = transform().localPosition();
  const Vec2 target = anchorReference_ + p;
  transform().SetLocalPosition(Vec3(target, local.z));
  if (parentRect()) {
    pending_.reset();
  } else {
    pending_ = Pending{p, target};
  }
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  const Rect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint({r.x, r.y, 0.0f}), t.TransformPoint({r.x, r.y + r.height, 0.0f}),
          t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f}),
          t.TransformPoint({r.x + r.width, r.y, 0.0f})};
}

bool RectTransform::ContainsScreenPoint(Vec2 pixels) const {
  const Mat4& toWorld = transform().localToWorldMatrix();
  // A rect scaled to nothing (a pop-in at scale 0) covers no pixels.
  if (std::abs(glm::determinant(glm::mat3(toWorld))) < 1e-12f) return false;
  // Undoing the matrix takes a nonzero determinant, hence the check first. Testing in local space
  // makes rotation and scale count.
  const Vec3 local = transform().InverseTransformPoint(Vec3(pixels, 0.0f));
  return rect().Contains(Vec2(local));
}

}  // namespace platform
