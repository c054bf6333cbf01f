#pragma once

namespace market {

// A scene singleton. It does its set-up in Init, called once by the start-up in a fixed order,
// never in its own Awake: that is what lets the camera be ready before the player needs it.
class ISingleton {
 public:
  virtual ~ISingleton() = default;
  virtual void Init() = 0;
};

}  // namespace market
