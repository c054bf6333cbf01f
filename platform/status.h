#pragma once

#include <string>
#include <utility>
#include <variant>

namespace platform {

// The outcome of an operation that can fail for a reason worth logging (a full disk, a missing
// file). Callers decide what to log; the text names the file and the system's reason.
class [[nodiscard]] Status {
 public:
  static Status Ok() { return Status(); }
  static Status Failure(std::string reason) { return Status(std::move(reason)); }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  Status() = default;
  explicit Status(std::string reason) : ok_(false), error_(std::move(reason)) {}

  bool ok_ = true;
  std::string error_;
};

// A value, or the reason there is none.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  static Result Failure(std::string reason) { return Result(std::move(reason), 0); }

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(state_); }
  const T& value() const { return std::get<0>(state_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  // Empty when ok().
  const std::string& error() const {
    static const std::string kNone;
    return ok() ? kNone : std::get<1>(state_);
  }

 private:
  Result(std::string reason, int) : state_(std::in_place_index<1>, std::move(reason)) {}
  std::variant<T, std::string> state_;
};

}  // namespace platform
