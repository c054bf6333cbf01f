#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// Base of everything that lives in a scene. Its lifetime is observed through Ref, which reads empty
// as soon as the object is destroyed, so game code can ask "does it still exist" without owning it.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool IsDestroyed() const { return life_->object == nullptr; }

 protected:
  // Makes every Ref to this object read empty; memory is released later by the owner.
  void MarkDestroyed() { life_->object = nullptr; }

 private:
  template <class T>
  friend class Ref;
  struct Life {
    Object* object;
  };
  std::shared_ptr<Life> life_;
};

// Weak handle to an Object (or a subclass). Empty by default and after the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : life_(object ? object->life_ : nullptr) {}
  Ref(T& object) : life_(object.life_) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : life_(other.life_) {}

  T* Get() const { return life_ ? static_cast<T*>(life_->object) : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

  void Reset() { life_.reset(); }

 private:
  template <class U>
  friend class Ref;
  std::shared_ptr<Object::Life> life_;
};

}  // namespace platform
