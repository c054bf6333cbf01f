#pragma once

#include "platform/input.h"
#include "platform/math.h"

namespace market::bot {

// The bot's one finger on the glass. Everything the bot does reaches the game through it, as the
// pointer events a real finger makes, queued for the coming frame.
class Finger {
 public:
  explicit Finger(platform::Input& input) : input_(input) {}

  bool down() const { return down_; }
  platform::Vec2 position() const { return position_; }

  void Press(platform::Vec2 at);
  // A move that would not show on the screen (under a pixel) is not made.
  void MoveTo(platform::Vec2 at);
  void Lift();

 private:
  platform::Input& input_;
  bool down_ = false;
  platform::Vec2 position_{0.0f};
};

}  // namespace market::bot
