#pragma once

#include "core/singleton.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"

namespace market {

// The on-screen stick: the base appears under the finger, the knob follows it within
// stickBorder, and pulling further drags the base along. Positions are overlay units (pixels
// from the screen centre in the overlay's scale). With no finger down, the arrow keys and WASD
// push the player at full speed.
class StickController : public platform::Component, public ISingleton {
 public:
  static platform::Ref<StickController> Instance;

  // The base with the knob inside; shown only while dragging.
  platform::Ref<platform::GameObject> stickObj;
  // The knob; its local position is its offset from the base's centre.
  platform::Ref<platform::GameObject> stick;
  float stickBorder = 0.0f;
  platform::Vec2 startStickPos{0.0f};
  bool down = false;
  bool touchLock = false;
  // A hint shown until the first press of this run.
  platform::Ref<platform::GameObject> tutorial;
  bool _tutorial = false;

  void Init() override;

  // The press on the touch area (bound in the overlay).
  void TouchDown();
  void TouchUp();
  // Releases and then ignores presses until unlocked (an open panel, a tutorial camera shot).
  void LockControll();
  void UnLockControll();
  // This frame's movement on the ground plane: screen right is world +x, screen up world +z;
  // length 0 at the base's centre up to 1 at the rim and beyond.
  platform::Vec3 Controll();

 private:
  void SetBase(platform::Vec2 position);
  void RemoveHint();
  // Length 1 along the held keys (diagonals included), zero with none or while locked.
  platform::Vec3 KeyDirection();

  // The screen the base was placed on: after a rotation the old spot is somewhere else.
  platform::Vec2 baseScreen_{0.0f};
};

}  // namespace market
