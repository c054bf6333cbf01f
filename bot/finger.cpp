/*
 * Turns presses, moves and lifts into paired pointer events: pressing while down lifts first, and
 * lifting while up does nothing.
 */
#include "bot/finger.h"

namespace market::bot {

void Finger::Press(platform::Vec2 at) {
  if (down_) Lift();
  input_.PointerDown(at);
  down_ = true;
  position_ = at;
}

void Finger::MoveTo(platform::Vec2 at) {
  if (!down_ || glm::length(at - position_) < 1.0f) return;
  input_.PointerMove(at);
  position_ = at;
}

void Finger::Lift() {
  if (!down_) return;
  input_.PointerUp(position_);
  down_ = false;
}

}  // namespace market::bot
