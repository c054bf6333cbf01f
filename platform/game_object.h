#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/transform.h"

namespace platform {

class Scene;

// A named node of the scene with a transform and components. Created and owned by its Scene.
class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  std::string name;

  Scene& scene() const { return scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const {
    return activeGeneration_ == sceneGeneration_ ? activeInHierarchy_ : FindActiveInHierarchy();
  }
  void SetActive(bool value);

  // Grows each time the object leaves the active hierarchy or is destroyed; routines and tweens
  // remember it at start and end themselves once it has changed.
  std::uint32_t lifeEpoch() const { return lifeEpoch_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = As<T>(*c); t && !c->IsDestroyed()) return t;
    return nullptr;
  }

  // The first component that is a T and passes `test`, without making a list of them all.
  template <class T, class Test>
  T* FindComponent(Test test) const {
    for (const auto& c : components_)
      if (auto* t = As<T>(*c); t && !c->IsDestroyed() && test(*t)) return t;
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = As<T>(*c); t && !c->IsDestroyed()) out.push_back(t);
    return out;
  }

  // Depth first, this object first; inactive objects only when includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }

  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* found = t->gameObject().template GetComponent<T>()) return found;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;

  // The component as a T, or nullptr. A final class has no subclasses, so comparing the exact type
  // answers at once where a cast would search the class hierarchy (lookups run every frame). The
  // game is linked statically, so each class has one type_info object and its address is the type.
  template <class T>
  static T* As(Component& c) {
    if constexpr (std::is_final_v<T>) {
      return &typeid(c) == &typeid(T) ? static_cast<T*>(&c) : nullptr;
    } else {
      return dynamic_cast<T*>(&c);
    }
  }

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : GetComponents<T>())
      out.push_back(t);
    for (Transform* child : transform_.children())
      child->gameObject().CollectInChildren(out, includeInactive);
  }

  bool FindActiveInHierarchy() const;
  void Attach(std::unique_ptr<Component> component);
  // Sends the activation hooks down the hierarchy after the active state may have changed.
  void OnHierarchyActivationChanged(bool wasActiveInHierarchy);
  void Activate();
  void Deactivate();

  Scene& scene_;
  Transform transform_;
  bool activeSelf_ = true;
  bool destroying_ = false;
  // activeInHierarchy is asked for by every component every frame; the answer is kept until the
  // scene's hierarchy changes (see Scene::HierarchyChanged).
  const std::uint64_t& sceneGeneration_;
  mutable bool activeInHierarchy_ = false;
  mutable std::uint64_t activeGeneration_ = 0;
  std::uint32_t lifeEpoch_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

bool Component::isActiveAndEnabled() const {
  return enabled_ && !IsDestroyed() && gameObject_->activeInHierarchy();
}

}  // namespace platform
