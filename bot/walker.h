#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "bot/finger.h"
#include "bot/screen_view.h"
#include "platform/engine.h"
#include "platform/math.h"

namespace market::bot {

// Walks the player to a spot with the movement stick, as a thumb would: it picks a way round the
// walls and counters, drags toward the next corner, eases off on the last steps, lets go when it
// is there, and steps aside when it is stuck against something.
class Walker {
 public:
  Walker(platform::Engine& engine, Finger& finger, std::uint64_t seed);

  // One frame toward `goal`. True once the player stands within `reach` of it; the finger is
  // lifted then.
  bool Toward(const ScreenView& view, platform::Vec3 player, platform::Vec3 goal, float reach);
  void Stop();

  // Side steps taken since the goal was set: a goal that keeps needing them is out of reach.
  int detours() const { return detours_; }

 private:
  // The corner to head for now, re-planned when the goal moves or now and then.
  platform::Vec3 NextCorner(platform::Vec3 player, platform::Vec3 goal);
  // Notes progress; true when the player has hardly moved for a while with the stick held.
  bool Stuck(platform::Vec3 player);
  void Drag(const ScreenView& view, platform::Vec3 direction, float deflection);

  platform::Engine& engine_;
  Finger& finger_;
  std::mt19937_64 random_;
  platform::Vec3 goal_{1e9f};
  std::vector<platform::Vec3> route_;
  double plannedAt_ = -1e9;
  platform::Vec2 base_{0.0f};
  // Frames the finger has been down without the stick showing: the stick is locked.
  int unansweredFrames_ = 0;
  double restUntil_ = 0.0;
  platform::Vec3 lastPlace_{0.0f};
  double lastProgress_ = 0.0;
  platform::Vec3 sidestep_{0.0f};
  double sidestepUntil_ = 0.0;
  int detours_ = 0;
};

}  // namespace market::bot
