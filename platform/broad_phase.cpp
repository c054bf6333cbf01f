/*
 * Box queries are answered by a plain scan at first and from a sorted list later, with the same
 * indexes in the same order. Build must come first; it only notes the boxes and the sweep's reach.
 * Query is const yet changes the counter and lists, so threads cannot share one without a lock.
 */
#include "platform/broad_phase.h"

#include <algorithm>

namespace platform {

void BroadPhase::Build(const std::vector<Bounds>& boxes) {
  boxes_ = &boxes;
  reach_ = 0.0f;
  for (const Bounds& box : boxes) {
    if (!Wide(box)) reach_ = std::max(reach_, box.extents.x * 2.0f);
  }
  queries_ = 0;
  sorted_ = false;
}

void BroadPhase::Sort() const {
  swept_.clear();
  wide_.clear();
  for (std::uint32_t i = 0; i < boxes_->size(); ++i) {
    const Bounds& box = (*boxes_)[i];
    const bool wide = Wide(box);
    (wide ? wide_ : swept_).push_back({box.min().x, i, box, wide});
  }
  std::sort(swept_.begin(), swept_.end(), [](const Item& a, const Item& b) {
    return a.minX < b.minX || (a.minX == b.minX && a.index < b.index);
  });
  sorted_ = true;
}

bool BroadPhase::Answers(const Bounds& candidate, float minX, bool wide, const Bounds& box,
                         float from, float to) {
  // The scan applies the x range too, so rounding at its edges cannot make scan and sweep differ.
  return (wide || (minX >= from && minX <= to)) && candidate.Intersects(box);
}

void BroadPhase::Query(const Bounds& box, std::vector<std::uint32_t>& out) const {
  // With a reach of 4, a query starting at x = 10 must look at boxes starting from 6.
  const float from = box.min().x - reach_;
  const float to = box.max().x;
  if (!sorted_ && ++queries_ <= kScannedQueries) {
    for (std::uint32_t i = 0; i < boxes_->size(); ++i) {
      const Bounds& candidate = (*boxes_)[i];
      if (Answers(candidate, candidate.min().x, Wide(candidate), box, from, to)) out.push_back(i);
    }
    return;
  }
  if (!sorted_) Sort();
  // `out` may already hold the caller's entries; only those added here are sorted.
  const std::size_t first = out.size();
  auto it = std::lower_bound(swept_.begin(), swept_.end(), from,
                             [](const Item& item, float x) { return item.minX < x; });
  for (; it != swept_.end() && it->minX <= to; ++it)
    if (Answers(it->bounds, it->minX, it->wide, box, from, to)) out.push_back(it->index);
  for (const Item& item : wide_)
    if (Answers(item.bounds, item.minX, item.wide, box, from, to)) out.push_back(item.index);
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

}  // namespace platform
