#include "platform/broad_phase.h"

#include <algorithm>

namespace platform {

void BroadPhase::Build(const std::vector<Bounds>& boxes) {
  swept_.clear();
  wide_.clear();
  reach_ = 0.0f;
  for (std::uint32_t i = 0; i < boxes.size(); ++i) {
    const float width = boxes[i].extents.x * 2.0f;
    if (width > kWideX) {
      wide_.push_back({boxes[i].min().x, i, boxes[i]});
    } else {
      swept_.push_back({boxes[i].min().x, i, boxes[i]});
      reach_ = std::max(reach_, width);
    }
  }
  std::sort(swept_.begin(), swept_.end(), [](const Item& a, const Item& b) {
    return a.minX < b.minX || (a.minX == b.minX && a.index < b.index);
  });
}

void BroadPhase::Query(const Bounds& box, std::vector<std::uint32_t>& out) const {
  const std::size_t first = out.size();
  const float from = box.min().x - reach_;
  auto it = std::lower_bound(swept_.begin(), swept_.end(), from,
                             [](const Item& item, float x) { return item.minX < x; });
  const float to = box.max().x;
  for (; it != swept_.end() && it->minX <= to; ++it)
    if (it->bounds.Intersects(box)) out.push_back(it->index);
  for (const Item& item : wide_)
    if (item.bounds.Intersects(box)) out.push_back(item.index);
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

}  // namespace platform
