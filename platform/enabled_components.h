#pragma once

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/engine.h"
#include "platform/object.h"

namespace platform {

// The components of one type that are enabled on active objects, in the order they became so.
// Components add themselves in OnEnable and leave in OnDisable; systems that step or draw them
// (cameras, renderers, animators, particles) read this list instead of searching the scene.
template <class T>
class EnabledComponents : public EngineSystem {
 public:
  explicit EnabledComponents(Engine&) {}

  // The list of the current engine.
  static EnabledComponents& Current() { return Engine::Current().Get<EnabledComponents>(); }

  void Add(T& component) {
    // Dropping the destroyed on every add made building a level quadratic in its renderers; once
    // the list has doubled since the last time keeps it as short.
    if (entries_.size() >= pruneAt_) {
      Prune();
      pruneAt_ = std::max<std::size_t>(kFirstPrune, 2 * entries_.size());
    }
    entries_.push_back(Ref<T>(component));
  }
  void Remove(T& component) {
    // From the back: what goes is mostly what came last (a coin, a cloud), in a list of thousands
    // of renderers. The destroyed stay until the next prune; no reader sees them.
    const auto it = std::find_if(entries_.rbegin(), entries_.rend(),
                                 [&](const Ref<T>& r) { return r.Get() == &component; });
    if (it != entries_.rend()) entries_.erase(std::next(it).base());
  }

  T* First() const {
    for (const Ref<T>& r : entries_)
      if (T* t = r.Get()) return t;
    return nullptr;
  }

  // look(component) for each entry as the list is now, without a snapshot: for lookers that
  // change no component, object or list on the way.
  template <class Looker>
  void Look(const Looker& look) const {
    for (const Ref<T>& r : entries_)
      if (T* t = r.Get()) look(*t);
  }

  // A snapshot: visitors may enable, disable or destroy components on the way.
  std::vector<Ref<T>> Snapshot() {
    Prune();
    return entries_;
  }
  // visit(ref) for each entry of a snapshot as above, taken into memory kept from the last visit
  // (systems visit their lists every frame). A visit inside a visit takes memory of its own.
  template <class Visit>
  void ForEach(const Visit& visit) {
    Prune();
    std::vector<Ref<T>> snapshot = std::move(spare_);
    snapshot.assign(entries_.begin(), entries_.end());
    for (const Ref<T>& r : snapshot)
      visit(r);
    snapshot.clear();
    spare_ = std::move(snapshot);
  }

 private:
  // Scene teardown skips OnDisable, so entries of destroyed components are dropped here.
  void Prune() {
    std::erase_if(entries_, [](const Ref<T>& r) { return !r; });
  }
  static constexpr std::size_t kFirstPrune = 16;
  std::vector<Ref<T>> entries_;
  std::vector<Ref<T>> spare_;
  std::size_t pruneAt_ = kFirstPrune;
};

}  // namespace platform
