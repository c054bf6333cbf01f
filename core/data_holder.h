#pragma once

#include <memory>

namespace market {

// A shared configuration asset (tuning data, sound packs). The start-up calls Init once per scene
// load; Init publishes the asset as its class's Default before anything reads it.
class DataHolder : public std::enable_shared_from_this<DataHolder> {
 public:
  virtual ~DataHolder() = default;
  virtual void Init() = 0;

 protected:
  template <class T>
  std::shared_ptr<T> Self() {
    return std::static_pointer_cast<T>(shared_from_this());
  }
};

}  // namespace market
