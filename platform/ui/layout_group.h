#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ui/alignment.h"
#include "platform/ui/layout_controller.h"

namespace platform {

class RectTransform;

struct Padding {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
};

// Lines up the active children of its rect in sibling order, one after another along its axis
// (left to right, or top to bottom), inside the padding and with spacing between them. The block
// of children is placed by childAlignment; across the axis each child is aligned on its own.
// Children are pinned to the top-left corner of the group so their placement never depends on
// their own anchors. When the group controls a child's size along an axis, the child gets its
// preferred size there (from its LayoutElement or its own layout group, never below the minimum);
// otherwise the child keeps its size. Force-expand hands out the spare room: along the axis as
// equal extra slots, across it by filling the group.
class LayoutGroup : public LayoutController {
 public:
  Padding padding;
  float spacing = 0.0f;
  Alignment childAlignment = Alignment::TopLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  // What the group asks of its own parent along an axis (0 = width, 1 = height).
  float MinSize(int axis) const;
  float PreferredSize(int axis) const;

  void ApplyLayout() override;

 protected:
  // 0 for a row, 1 for a column.
  explicit LayoutGroup(int mainAxis) : mainAxis_(mainAxis) {}

 private:
  struct ChildSizes {
    float min;
    float preferred;
  };
  std::vector<RectTransform*> LaidOutChildren() const;
  ChildSizes SizesOf(RectTransform& child, int axis) const;
  bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
  bool Expands(int axis) const {
    return axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  }
  float PaddingAlong(int axis) const;
  float Total(int axis, bool preferred) const;

  int mainAxis_;
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(0) {}
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(1) {}
};

}  // namespace platform
