#pragma once

#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/audio_clip.h"

namespace platform {

// The buffers a sound device keeps its clips' samples in, one per clip, shared by the clip's
// voices. A buffer is made on the clip's first play and dropped once nobody holds the clip; a
// device's voices hold the clips they play, so no playing voice loses its buffer. `Id` is the
// device's buffer name (0 for none).
template <class Id>
class ClipBuffers {
 public:
  // The buffer holding `clip`, from `make(clip)` on its first play. A clip made where an expired
  // one lived gets a buffer of its own: the old one is dropped with `drop(id)`.
  template <class Make, class Drop>
  Id For(const std::shared_ptr<const AudioClip>& clip, Make&& make, Drop&& drop) {
    Entry& entry = entries_[clip.get()];
    if (entry.id && entry.clip.lock() == clip) return entry.id;
    if (entry.id) drop(entry.id);
    entry = {clip, make(*clip)};
    return entry.id;
  }

  // Drops the buffers of clips nobody holds any more.
  template <class Drop>
  void DropUnused(Drop&& drop) {
    std::erase_if(entries_, [&](const auto& kept) {
      if (!kept.second.clip.expired()) return false;
      if (kept.second.id) drop(kept.second.id);
      return true;
    });
  }

  // Drops every buffer, as the device closes.
  template <class Drop>
  void DropAll(Drop&& drop) {
    for (const auto& [clip, entry] : entries_)
      if (entry.id) drop(entry.id);
    entries_.clear();
  }

 private:
  struct Entry {
    std::weak_ptr<const AudioClip> clip;
    Id id{};
  };
  std::unordered_map<const AudioClip*, Entry> entries_;
};

}  // namespace platform
