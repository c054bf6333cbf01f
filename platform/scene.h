#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/callback.h"
#include "platform/game_object.h"

namespace platform {

// Owns every game object and runs the component lifecycle: wake-up, Start, Update, LateUpdate and
// destruction. Objects are created here and referred to elsewhere by Ref.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  GameObject& Create(std::string name, Transform* parent = nullptr);

  // While a construction scope is open, new components are not woken: a level builder or a
  // template factory first sets every field, then Awake and OnEnable run in creation order.
  class Construction {
   public:
    explicit Construction(Scene& scene);
    ~Construction();
    Construction(const Construction&) = delete;
    Construction& operator=(const Construction&) = delete;

   private:
    Scene& scene_;
  };
  bool constructing() const { return constructionDepth_ > 0; }

  // Destroyed at the end of the frame, or once `delay` seconds of game time have passed.
  void Destroy(GameObject& object, float delay = 0.0f);
  void Destroy(Component& component, float delay = 0.0f);
  // Disabled, notified and detached now; handles read empty at once. Memory is released at the
  // end of the frame, so a component may destroy its own object from inside a hook.
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);

  const std::vector<Transform*>& roots() const { return roots_; }
  // Depth first in sibling order, inactive objects included.
  void ForEachObject(const Callback<void(GameObject&)>& visit) const;
  GameObject* Find(std::string_view name) const;

  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Transform* root : roots_) {
      for (T* t : root->gameObject().template GetComponentsInChildren<T>(includeInactive))
        out.push_back(t);
    }
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }

  // Frame phases, called by the Engine in its fixed order.
  void SetGameTime(double gameTime) { gameTime_ = gameTime; }
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void EndOfFrame();

  std::size_t objectCount() const { return objects_.size(); }
  // Changes each time the hierarchy changes (see HierarchyChanged).
  std::uint64_t hierarchyGeneration() const { return hierarchyGeneration_; }

 private:
  friend class Component;
  friend class GameObject;
  friend class Transform;

  void Register(Component& component);
  // Called whenever an object's own active flag, its destruction, its parent or its components
  // change: answers kept about the hierarchy (activeInHierarchy, UI rects) are then found again.
  void HierarchyChanged() { ++hierarchyGeneration_; }
  // Called when a component is woken, started, enabled or disabled.
  void LifecycleChanged() { ++lifecycleChanges_; }
  // Changes whenever a component may have become able or unable to start or run its hooks (both
  // counts only grow, so their sum changes whenever either does). Most frames change nothing, so
  // the frame loop keeps which components run, and checks them one by one only after a change.
  std::uint64_t lifecycleStamp() const { return hierarchyGeneration_ + lifecycleChanges_; }
  // Awake (once) and OnEnable for a component whose object is active.
  void Wake(Component& component);
  void EndConstruction();
  void ReleaseDestroyed();
  // Components in creation order whose class may have a per-frame hook: one whose base hook ran
  // (its class has none) leaves the list after that pass. Nulls left by destruction are compacted.
  struct HookList {
    std::vector<Component*> all;
    std::vector<std::size_t> ready;  // indexes into `all` of those that ran as of `readyStamp`
    std::uint64_t readyStamp = 0;    // 0: to be found again
  };
  // Calls Hook on each started, active and enabled component of `list` that has it. The hook
  // is a template argument, so each call is a plain virtual call.
  template <bool Component::*Has, void (Component::*Hook)()>
  void RunHook(HookList& list);

  struct PendingDestroy {
    Ref<Object> target;
    double due;
  };

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  HookList updates_;
  HookList lateUpdates_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> stillWaiting_;  // scratch of RunStarts
  std::uint64_t startsCheckedStamp_ = 0;  // when pendingStart_ was last found waiting
  std::vector<Component*> pendingWake_;
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<std::unique_ptr<Object>> graveyard_;
  std::uint64_t hierarchyGeneration_ = 1;
  std::uint64_t lifecycleChanges_ = 0;
  int constructionDepth_ = 0;
  double gameTime_ = 0.0;
};

}  // namespace platform
