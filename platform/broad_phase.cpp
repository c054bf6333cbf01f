#include "platform/broad_phase.h"

#include <algorithm>

namespace platform {

BroadPhase::Item BroadPhase::ItemOf(const Bounds& box, std::uint32_t index) {
  return {box.min().x, index, box, box.extents.x * 2.0f > kWideX};
}

void BroadPhase::Build(const std::vector<Bounds>& boxes) {
  boxes_ = &boxes;
  reach_ = 0.0f;
  for (const Bounds& box : boxes) {
    const float width = box.extents.x * 2.0f;
    const bool wide = width > kWideX;
    if (!wide) reach_ = std::max(reach_, width);
  }
  queries_ = 0;
  sorted_ = false;
}

void BroadPhase::Sort() const {
  swept_.clear();
  wide_.clear();
  for (std::uint32_t i = 0; i < boxes_->size(); ++i) {
    const Item item = ItemOf((*boxes_)[i], i);
    (item.wide ? wide_ : swept_).push_back(item);
  }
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
    for (std::uint32_t i = 0; i < boxes_->size(); ++i)
      if (Answers(ItemOf((*boxes_)[i], i), box, from, to)) out.push_back(i);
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
