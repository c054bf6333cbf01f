#pragma once

#include <string>

#include "platform/callback.h"
#include "platform/game_object.h"
#include "platform/math.h"

namespace platform {

// A template: a factory that fills a fresh root object with children, components and designed
// values. Instantiating it wakes the components only after the factory has finished.
class Prefab {
 public:
  using Builder = Callback<void(GameObject& root)>;

  Prefab() = default;
  Prefab(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

  explicit operator bool() const { return static_cast<bool>(build_); }
  const std::string& name() const { return name_; }

  // A copy placed at a world position and rotation, optionally under a parent.
  GameObject& Instantiate(Vec3 position, Quat rotation, Transform* parent = nullptr) const;
  // A copy at its designed local placement under parent (or at the root).
  GameObject& Instantiate(Transform* parent = nullptr) const;

 private:
  GameObject& Build(Transform* parent) const;
  std::string name_;
  Builder build_;
};

// A template whose root carries a component of type T; instantiating returns that component.
template <class T>
class PrefabOf {
 public:
  PrefabOf() = default;
  explicit PrefabOf(Prefab prefab) : prefab_(std::move(prefab)) {}
  PrefabOf(std::string name, Prefab::Builder build) : prefab_(std::move(name), std::move(build)) {}

  explicit operator bool() const { return static_cast<bool>(prefab_); }
  const Prefab& prefab() const { return prefab_; }

  T& Instantiate(Vec3 position, Quat rotation, Transform* parent = nullptr) const {
    return *prefab_.Instantiate(position, rotation, parent).template GetComponent<T>();
  }
  T& Instantiate(Transform* parent = nullptr) const {
    return *prefab_.Instantiate(parent).template GetComponent<T>();
  }

 private:
  Prefab prefab_;
};

}  // namespace platform
