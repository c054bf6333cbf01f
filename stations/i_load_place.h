#pragma once

namespace market {

// What a floor pad tells the components listed as its receivers.
class ILoadPlace {
 public:
  virtual ~ILoadPlace() = default;
  // The pad has finished filling.
  virtual void Load() {}
  // The fill has reached fraction t.
  virtual void LoadUpdate(float) {}
};

}  // namespace market
