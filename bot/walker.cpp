#include "bot/walker.h"

#include <algorithm>

#include "platform/navigation.h"

namespace market::bot {
namespace {

using platform::Vec2;
using platform::Vec3;

// A little under the player's half width, so spots behind a counter stay reachable. Not the
// buyers' radius: their routes are planned on a graph of their own, which the bot's looking
// must never build at another moment than they would.
constexpr float kBodyRadius = 0.32f;
constexpr double kReplanEvery = 0.5;
// A corner this close is passed, and the walk heads for the next.
constexpr float kCornerReached = 0.3f;
// Less than this in kStuckAfter seconds with the stick held is being stuck.
constexpr float kProgress = 0.25f;
constexpr double kStuckAfter = 1.2;
constexpr double kSidestepTime = 0.5;
// The last metre is walked slower, so the player stops on the spot and not past it.
constexpr float kSlowDownWithin = 1.0f;
constexpr float kSlowest = 0.3f;
// The knob is held just inside its rim, so the stick's base never slides from under the thumb.
constexpr float kRim = 0.98f;
// Frames of a press without the stick showing before the bot takes it as locked.
constexpr int kLockedAfterFrames = 3;
constexpr double kLockedPause = 0.4;

}  // namespace

Walker::Walker(platform::Engine& engine, Finger& finger, std::uint64_t seed)
    : engine_(engine), finger_(finger), random_(seed) {}

void Walker::Stop() {
  finger_.Lift();
  unansweredFrames_ = 0;
}

Vec3 Walker::NextCorner(Vec3 player, Vec3 goal) {
  const double now = engine_.time().unscaledTime();
  const bool newGoal = platform::HorizontalDistance(goal, goal_) > 0.2f;
  if (newGoal || now - plannedAt_ > kReplanEvery) {
    if (newGoal) detours_ = 0;
    goal_ = goal;
    plannedAt_ = now;
    route_ = engine_.Get<platform::Navigation>().FindPath(player, goal, kBodyRadius);
    // The route starts where the player stands.
    if (!route_.empty()) route_.erase(route_.begin());
  }
  while (route_.size() > 1 && platform::HorizontalDistance(route_.front(), player) < kCornerReached)
    route_.erase(route_.begin());
  return route_.empty() ? goal : route_.front();
}

bool Walker::Stuck(Vec3 player) {
  const double now = engine_.time().unscaledTime();
  if (!finger_.down() || platform::HorizontalDistance(player, lastPlace_) > kProgress) {
    lastPlace_ = player;
    lastProgress_ = now;
    return false;
  }
  return now - lastProgress_ > kStuckAfter;
}

void Walker::Drag(const ScreenView& view, Vec3 direction, float deflection) {
  // Screen right is world +x and screen up is world +z.
  const Vec2 along = glm::normalize(Vec2(direction.x, direction.z));
  if (!finger_.down()) {
    base_ = {view.screenWidth * 0.5f, view.screenHeight * 0.3f};
    finger_.Press(base_);
    return;
  }
  finger_.MoveTo(base_ + along * (view.stickReach * kRim * deflection));
}

bool Walker::Toward(const ScreenView& view, Vec3 player, Vec3 goal, float reach) {
  const double now = engine_.time().unscaledTime();
  const float left = platform::HorizontalDistance(player, goal);
  if (left <= reach) {
    Stop();
    return true;
  }
  if (now < restUntil_) return false;
  // A press the stick does not answer: the game has taken the stick (a camera tour, a panel).
  unansweredFrames_ = finger_.down() && !view.stickShown ? unansweredFrames_ + 1 : 0;
  if (unansweredFrames_ >= kLockedAfterFrames) {
    Stop();
    restUntil_ = now + kLockedPause;
    return false;
  }
  if (Stuck(player) && now >= sidestepUntil_) {
    ++detours_;
    const Vec3 ahead = NextCorner(player, goal) - player;
    const Vec3 side = std::uniform_int_distribution<int>(0, 1)(random_)
                          ? Vec3(-ahead.z, 0, ahead.x)
                          : Vec3(ahead.z, 0, -ahead.x);
    sidestep_ = glm::length(side) > 1e-4f ? side : Vec3(1, 0, 0);
    sidestepUntil_ = now + kSidestepTime;
    lastProgress_ = now;
    plannedAt_ = -1e9;
  }
  if (now < sidestepUntil_) {
    Drag(view, sidestep_, 1.0f);
    return false;
  }
  const Vec3 corner = NextCorner(player, goal);
  const Vec3 way = corner - player;
  if (platform::HorizontalDistance(corner, player) < 1e-3f) {
    Stop();
    return false;
  }
  const float deflection = std::clamp(left / kSlowDownWithin, kSlowest, 1.0f);
  Drag(view, way, deflection);
  return false;
}

}  // namespace market::bot
