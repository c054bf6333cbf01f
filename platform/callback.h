#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

// A stored callable, copied and called like std::function. The engine keeps hundreds of small
// lambdas this way, and std::function gives each one a class with a virtual table and type
// information (for target(), which nothing asks), so every one costs module bytes. Here a
// callable that fits in place and copies as plain bytes needs only the function that calls it;
// others also get one that copies and destroys them. Calling an empty one is an error, as it is
// for std::function: check it first where it may be empty.
template <class Signature>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
 public:
  Callback() = default;
  Callback(std::nullptr_t) {}
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> &&
           std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) Callback(F&& f) {
    using Stored = std::decay_t<F>;
    if constexpr (std::is_pointer_v<std::remove_cvref_t<F>> ||
                  std::is_member_pointer_v<std::remove_cvref_t<F>>) {
      if (f == nullptr) return;
    }
    if constexpr (kInPlace<Stored>) {
      ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(f));
    } else {
      *reinterpret_cast<Stored**>(storage_) = new Stored(std::forward<F>(f));
    }
    ops_ = &kOps<Stored>;
  }

  Callback(const Callback& other) { CopyFrom(other); }
  Callback(Callback&& other) noexcept { TakeFrom(other); }
  Callback& operator=(const Callback& other) {
    if (this != &other) {
      Callback copy(other);
      Reset();
      TakeFrom(copy);
    }
    return *this;
  }
  Callback& operator=(Callback&& other) noexcept {
    if (this != &other) {
      Reset();
      TakeFrom(other);
    }
    return *this;
  }
  ~Callback() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  bool operator==(std::nullptr_t) const { return ops_ == nullptr; }

  R operator()(Args... args) const { return ops_->call(storage_, std::forward<Args>(args)...); }

 private:
  static constexpr std::size_t kSize = 3 * sizeof(void*);
  enum class Manage { Copy, Move, Destroy };
  struct Ops {
    R (*call)(void* storage, Args&&... args);
    // Null for a callable kept in place that copies as plain bytes.
    void (*manage)(Manage what, void* self, void* other);
  };

  template <class F>
  static constexpr bool kInPlace =
      sizeof(F) <= kSize && alignof(F) <= alignof(void*) && std::is_nothrow_move_constructible_v<F>;
  template <class F>
  static constexpr bool kPlainBytes = kInPlace<F>&& std::is_trivially_copyable_v<F>;

  template <class F>
  static F& Stored(void* storage) {
    if constexpr (kInPlace<F>)
      return *std::launder(reinterpret_cast<F*>(storage));
    else
      return **reinterpret_cast<F**>(storage);
  }

  template <class F>
  static R Call(void* storage, Args&&... args) {
    if constexpr (std::is_void_v<R>)
      std::invoke(Stored<F>(storage), std::forward<Args>(args)...);
    else
      return std::invoke(Stored<F>(storage), std::forward<Args>(args)...);
  }

  template <class F>
  static void ManageStored(Manage what, void* self, void* other) {
    if constexpr (kInPlace<F>) {
      if (what == Manage::Copy) ::new (self) F(Stored<F>(other));
      if (what == Manage::Move) ::new (self) F(std::move(Stored<F>(other)));
      if (what != Manage::Copy) Stored<F>(what == Manage::Move ? other : self).~F();
    } else {
      if (what == Manage::Copy) *reinterpret_cast<F**>(self) = new F(Stored<F>(other));
      if (what == Manage::Move) *reinterpret_cast<F**>(self) = *reinterpret_cast<F**>(other);
      if (what == Manage::Destroy) delete &Stored<F>(self);
    }
  }

  template <class F>
  static constexpr Ops kOps{&Call<F>, kPlainBytes<F> ? nullptr : &ManageStored<F>};

  void CopyFrom(const Callback& other) {
    if (!other.ops_) return;
    if (other.ops_->manage)
      other.ops_->manage(Manage::Copy, storage_, other.storage_);
    else
      std::memcpy(storage_, other.storage_, kSize);
    ops_ = other.ops_;
  }
  void TakeFrom(Callback& other) noexcept {
    if (!other.ops_) return;
    if (other.ops_->manage)
      other.ops_->manage(Manage::Move, storage_, other.storage_);
    else
      std::memcpy(storage_, other.storage_, kSize);
    ops_ = std::exchange(other.ops_, nullptr);
  }
  void Reset() {
    if (ops_ && ops_->manage) ops_->manage(Manage::Destroy, storage_, nullptr);
    ops_ = nullptr;
  }

  // Zeroed, so a callable kept as plain bytes is copied whole without reading unset bytes.
  alignas(void*) mutable unsigned char storage_[kSize] = {};
  const Ops* ops_ = nullptr;
};

}  // namespace platform
