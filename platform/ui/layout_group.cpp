/*
 * Sizes and places the children of a row or column. Measurements of a child go through SizesOf:
 * Total combines them into what the group asks of its parent, and ApplyLayout turns them into
 * rectangles. Because SizesOf asks a nested group for its own totals, measuring recurses down the
 * tree. ApplyLayout pins the children first, works out both axes in arrays, and writes the results
 * last.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"

namespace platform {

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* child : transform().children()) {
    GameObject& go = child->gameObject();
    if (!go.activeSelf()) continue;
    if (auto* rt = go.GetComponent<RectTransform>()) out.push_back(rt);
  }
  return out;
}

LayoutGroup::ChildSizes LayoutGroup::SizesOf(RectTransform& child, int axis) const {
  if (!Controls(axis)) {
    const float size = child.rect().size()[axis];
    return {size, size};
  }
  float min = 0.0f, preferred = 0.0f;
  const GameObject& go = child.gameObject();
  if (const auto* group = go.GetComponent<LayoutGroup>(); group && group->enabled()) {
    min = group->MinSize(axis);
    preferred = group->PreferredSize(axis);
  }
  if (const auto* element = go.GetComponent<LayoutElement>(); element && element->enabled()) {
    const float elementMin = axis == 0 ? element->minWidth : element->minHeight;
    const float elementPreferred = axis == 0 ? element->preferredWidth : element->preferredHeight;
    // A negative value means the element leaves that size to the nested group, or to zero without
    // one.
    if (elementMin >= 0.0f) min = elementMin;
    if (elementPreferred >= 0.0f) preferred = elementPreferred;
  }
  // Keeps min <= preferred, which the std::clamp in ApplyLayout requires: a minimum of 50 with a
  // preferred 30 gives 50 for both.
  return {min, std::max(min, preferred)};
}

float LayoutGroup::PaddingAlong(int axis) const {
  return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
}

float LayoutGroup::Total(int axis, bool preferred) const {
  const auto children = LaidOutChildren();
  float total = 0.0f;
  for (RectTransform* child : children) {
    const ChildSizes sizes = SizesOf(*child, axis);
    const float size = preferred ? sizes.preferred : sizes.min;
    // Sizes add up along the main axis; across it the largest child decides. Children of 10, 20
    // and 30 with spacing 5 and no padding give 70 along and 30 across.
    total = axis == mainAxis_ ? total + size : std::max(total, size);
  }
  if (axis == mainAxis_ && children.size() > 1)
    total += spacing * static_cast<float>(children.size() - 1);
  return total + PaddingAlong(axis);
}

float LayoutGroup::MinSize(int axis) const {
  return Total(axis, false);
}
float LayoutGroup::PreferredSize(int axis) const {
  return Total(axis, true);
}

void LayoutGroup::ApplyLayout() {
  auto* self = gameObject().GetComponent<RectTransform>();
  if (!self) return;
  const auto children = LaidOutChildren();
  if (children.empty()) return;

  // Pin every child to the group's top-left corner, keeping its current size.
  for (RectTransform* child : children) {
    // Read before the anchors change: a stretched child's size depends on them, while with equal
    // anchors the size delta alone is the size.
    const Vec2 size = child->rect().size();
    child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    child->SetSizeDelta(size);
  }

  // Offsets from the group's top-left corner (x rightward, y downward) and sizes.
  std::vector<Vec2> offsets(children.size()), sizes(children.size());
  const Vec2 groupSize = self->rect().size();
  const Vec2 alignment = FractionFromTopLeft(childAlignment);
  for (int axis = 0; axis < 2; ++axis) {
    const float inner = groupSize[axis] - PaddingAlong(axis);
    const float start = axis == 0 ? padding.left : padding.top;
    const float fraction = alignment[axis];
    if (axis == mainAxis_) {
      float total = spacing * static_cast<float>(children.size() - 1);
      for (std::size_t i = 0; i < children.size(); ++i) {
        sizes[i][axis] = SizesOf(*children[i], axis).preferred;
        total += sizes[i][axis];
      }
      // Room of 200 for two children of 50 with spacing 10 leaves 90, so each slot grows by 45.
      // Children that overflow are not shrunk.
      const float extra = Expands(axis) && total < inner
                              ? (inner - total) / static_cast<float>(children.size())
                              : 0.0f;
      // What is left shifts the block by the alignment fraction. It is negative on overflow, so at
      // 0.5 the block sticks out equally at both ends.
      float position = start + (inner - total - extra * children.size()) * fraction;
      for (std::size_t i = 0; i < children.size(); ++i) {
        const float slot = sizes[i][axis] + extra;
        if (Controls(axis)) sizes[i][axis] = slot;
        offsets[i][axis] = position + (slot - sizes[i][axis]) * fraction;
        position += slot + spacing;
      }
    } else {
      for (std::size_t i = 0; i < children.size(); ++i) {
        const ChildSizes s = SizesOf(*children[i], axis);
        float size = s.preferred;
        // Without expansion the child fills the group within its limits: with min 20 and preferred
        // 50, room of 80 gives 50, 30 gives 30 and 10 gives 20.
        if (Controls(axis))
          size = Expands(axis) ? std::max(inner, s.min) : std::clamp(inner, s.min, s.preferred);
        sizes[i][axis] = size;
        offsets[i][axis] = start + (inner - size) * fraction;
      }
    }
  }

  for (std::size_t i = 0; i < children.size(); ++i) {
    RectTransform& child = *children[i];
    const Vec2 pivot = child.pivot();
    child.SetSizeDelta(sizes[i]);
    // The anchored position places the pivot, with y upward. Offset (10, 20), size (100, 40) and a
    // centred pivot give (60, -40).
    child.SetAnchoredPosition(
        {offsets[i].x + pivot.x * sizes[i].x, -(offsets[i].y + (1.0f - pivot.y) * sizes[i].y)});
  }
}

}  // namespace platform
