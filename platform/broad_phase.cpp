#include "platform/broad_phase.h"

#include <algorithm>

namespace platform {

void BroadPhase::Build(const std::vector<Bounds>& boxes) {
  items_.clear();
  reach_ = 0.0f;
  for (std::uint32_t i = 0; i < boxes.size(); ++i) {
    const float width = boxes[i].extents.x * 2.0f;
    const bool wide = width > kWideX;
    items_.push_back({boxes[i].min().x, i, boxes[i], wide});
    if (!wide) reach_ = std::max(reach_, width);
  }
  queries_ = 0;
  sorted_ = false;
}

void BroadPhase::Sort() const {
  swept_.clear();
  wide_.clear();
  for (const Item& item : items_)
    (item.wide ? wide_ : swept_).push_back(item);
  std::sort(swept_.begin(), swept_.end(), [](const Item& a, const Item& b) {
    return a.minX < b.minX || (a.minX == b.minX && a.index < b.index);
  });
  sorted_ = true;
}

bool BroadPhase::Answers(const Item& item, const Bounds& box, float from, float to) {
  return (item.wide || (item.minX >= from && item.minX <= to)) && item.bounds.Intersects(box);
}

void BroadPhase::Query(const Bounds& box, std::vector<std::uint32_t>& out) const {
  const float from = box.min().x - reach_;
  const float to = box.max().x;
  if (!sorted_ && ++queries_ <= kScannedQueries) {
    for (const Item& item : items_)
      if (Answers(item, box, from, to)) out.push_back(item.index);
    return;
  }
  if (!sorted_) Sort();
  const std::size_t first = out.size();
  auto it = std::lower_bound(swept_.begin(), swept_.end(), from,
                             [](const Item& item, float x) { return item.minX < x; });
  for (; it != swept_.end() && it->minX <= to; ++it)
    if (Answers(*it, box, from, to)) out.push_back(it->index);
  for (const Item& item : wide_)
    if (Answers(item, box, from, to)) out.push_back(item.index);
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

}  // namespace platform
