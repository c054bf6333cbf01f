#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform {

// Room for `count` elements, at least doubling as push_back would. Arrays filled part by part
// (a prop from its pieces, a batch from its meshes) grow this way: an exact reserve for each
// part would move everything appended so far at every part.
template <class T>
void MakeRoom(std::vector<T>& into, std::size_t count) {
  if (into.capacity() < count) into.reserve(std::max(count, 2 * into.capacity()));
}

}  // namespace platform
