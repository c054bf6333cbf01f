#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

// An axis-aligned rectangle: x, y is its bottom-left corner.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
};

// Places a UI object inside its parent's rectangle. The anchors are fractions of the parent's
// rectangle; the pivot is the point of this rectangle that sits at the object's local position.
// The transform's local position stays the truth (so tweens of it keep working): the anchored
// position is read from it, relative to the anchor reference point (the anchors blended by the
// pivot). When the anchor reference moves while the parent stays the same (the parent resized,
// the anchors or pivot changed), the local position moves with it so the anchored position holds.
class RectTransform final : public Component {
 public:
  // The object's RectTransform, added if it has none.
  static RectTransform& Of(GameObject& object);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  // Size beyond what the anchors span; for equal anchors this is the size.
  void SetSizeDelta(Vec2 v);

  Vec2 anchoredPosition();
  void SetAnchoredPosition(Vec2 p);

  // This rectangle in its own local space (the pivot at the origin).
  Rect rect() const;
  // World corners: bottom-left, top-left, top-right, bottom-right. Under a canvas these are pixels.
  std::array<Vec3, 4> GetWorldCorners() const;
  // Whether a screen point (pixels, z = 0) falls inside the rectangle as it is placed on screen.
  bool ContainsScreenPoint(Vec2 pixels) const;

  // Grows whenever an anchor, pivot or size of any rect changes.
  static std::uint64_t layoutGeneration();

  // What a layout controller's placement of this rect left behind. While it still holds (no
  // rect anywhere and nothing in the hierarchy has changed since, nor this object's local
  // position), placing the rect again from the same inputs would set only what it holds.
  struct Placed {
    std::uint64_t layoutGeneration = 0;
    std::uint64_t hierarchyGeneration = 0;
    Vec3 localPosition{0.0f};
  };
  Placed placed() const;
  bool StillPlaced(const Placed& placed) const;

  // The parent's RectTransform, or nullptr at the top of a UI tree.
  RectTransform* parentRect() const;

  // Moves the local position after the anchor reference point, as described above. Reading the
  // anchored position does it on demand; the UI pass does it for every rect each frame.
  void Sync();

 private:
  friend class UISystem;
  Vec2 AnchorReference() const;

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 sizeDelta_{100.0f};

  bool synced_ = false;
  const Transform* syncedParent_ = nullptr;
  Vec2 anchorReference_{0.0f};
  std::uint64_t syncedLayoutGeneration_ = 0;
  std::uint64_t syncedHierarchyGeneration_ = 0;
  // An anchored position given before the object had a parent rect (a template being built); it
  // is honoured once the object is placed under one, unless it has been moved meanwhile.
  struct Pending {
    Vec2 anchored;
    Vec2 local;
  };
  std::optional<Pending> pending_;
  // The UI pass's note: the layout and hierarchy generations at which it last visited this rect's
  // subtree and found no layout controller in it (zero: no note). While both still hold, every
  // rect in it is synced and a visit would change nothing.
  std::uint64_t quietLayoutGeneration_ = 0;
  std::uint64_t quietHierarchyGeneration_ = 0;
  // rect() is asked for up the tree many times a frame; it is kept until a rect anywhere changes
  // or the hierarchy does.
  mutable Rect rect_;
  mutable std::uint64_t rectLayoutGeneration_ = 0;
  mutable std::uint64_t rectHierarchyGeneration_ = 0;
};

}  // namespace platform
