#pragma once

#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "stations/money.h"
#include "tutorial/jump_arrow.h"

namespace market::testing {

// A player who only looks at the world and moves a thumb. Each frame it picks what a newcomer
// would go for (a highlighted button, money on the floor, the arrow, money at the register), walks
// toward it by dragging the stick and taps buttons. It reads positions and what is shown; it
// changes nothing but the pointer.
class ThumbPlayer {
 public:
  static constexpr double kFrame = 1.0 / 60.0;
  // Where the thumb goes down, as fractions of the screen, and how far it pulls in overlay units
  // (the screen is 1920 of them high): just inside the stick's rim, so the base stays put.
  static constexpr platform::Vec2 kThumbRest{0.5f, 0.365f};
  static constexpr float kPull = 105.0f;
  // The market's front wall runs along this z with its door at x = 0.
  static constexpr float kFrontWall = 2.0f;

  explicit ThumbPlayer(platform::Engine& engine) : engine_(engine) {}

  void Frame() {
    Act();
    engine_.Step(kFrame);
  }

 private:
  platform::Scene& scene() { return engine_.scene(); }
  platform::Input& input() { return platform::Input::Current(); }

  platform::GameObject* Find(const char* name) {
    platform::GameObject* found = nullptr;
    scene().ForEachObject([&](platform::GameObject& o) {
      if (!found && o.name == name && o.activeInHierarchy()) found = &o;
    });
    return found;
  }

  platform::Vec3 Player() {
    platform::GameObject* player = scene().Find("Player");
    return player ? player->transform().position() : platform::Vec3(0.0f);
  }

  void Act() {
    if (cooldown_ > 0) {
      --cooldown_;
      return;
    }
    if (platform::GameObject* panel = Find("Upgrade Panel")) {
      PressOnPanel(*panel);
      return;
    }
    lastButton_.reset();
    const std::optional<platform::Vec3> goal = Goal();
    if (!goal) {
      Lift();
      return;
    }
    Walk(*goal);
  }

  // With the screen darkened the spot shows the one button to press; otherwise the panel was
  // opened by walking over a pad and is closed again.
  void PressOnPanel(platform::GameObject& panel) {
    Lift();
    platform::GameObject* target = nullptr;
    if (Find("Blackout")) {
      if (platform::GameObject* list = Find("Upgrade List"))
        for (platform::Transform* row : list->transform().children())
          if (row->gameObject().activeSelf() && row->childCount() > 2) {
            target = &row->GetChild(2).gameObject();
            break;
          }
    } else if (platform::Transform* close = panel.transform().Find("Close")) {
      target = &close->gameObject();
    }
    if (!target) return;
    const platform::Vec3 at = target->transform().position();
    // Taps once the panel has come to rest.
    if (!lastButton_ || glm::length(*lastButton_ - at) > 0.5f) {
      lastButton_ = at;
      still_ = 0;
      return;
    }
    if (++still_ < 10) return;
    input().PointerDown({at.x, at.y});
    engine_.Step(kFrame);
    input().PointerUp({at.x, at.y});
    cooldown_ = 20;
    still_ = 0;
  }

  std::optional<platform::Vec3> Goal() {
    const platform::Vec3 me = Player();
    std::optional<platform::Vec3> stack;
    platform::GameObject* mat = Find("Collect Mat");
    float nearest = 1e9f;
    std::optional<platform::Vec3> pickup;
    for (Money* money : scene().FindObjectsOfType<Money>()) {
      if (money->get) continue;
      const platform::Vec3 at = Flat(money->transform().position());
      if (ignored_.count(Key(at))) continue;
      if (mat && glm::length(at - Flat(mat->transform().position())) < 2.5f) {
        stack = Flat(mat->transform().position());
        continue;
      }
      const float d = glm::length(at - me);
      if (d < nearest) {
        nearest = d;
        pickup = at;
      }
    }
    if (pickup) return pickup;
    if (JumpArrow* arrow = LatestArrow()) return Flat(arrow->transform().position());
    return stack;
  }

  JumpArrow* LatestArrow() {
    const auto arrows = scene().FindObjectsOfType<JumpArrow>();
    return arrows.empty() ? nullptr : arrows.back();
  }

  static platform::Vec3 Flat(platform::Vec3 p) { return {p.x, 0.0f, p.z}; }
  static std::string Key(platform::Vec3 p) {
    return std::to_string(static_cast<int>(p.x * 10)) + "," +
           std::to_string(static_cast<int>(p.z * 10));
  }

  void Walk(platform::Vec3 goal) {
    const platform::Vec3 me = Flat(Player());
    if (goal != goal_) {
      goal_ = goal;
      progressAt_ = me;
      progressFrames_ = 0;
      arrived_ = false;
    }
    if (arrived_ || glm::length(goal - me) < 0.3f) {
      Lift();
      return;
    }
    const platform::Vec3 next = Waypoint(me, goal);
    const platform::Vec3 way = next - me;
    if (glm::length(way) < 1e-3f) return;
    const platform::Vec2 dir = glm::normalize(platform::Vec2(way.x, way.z));
    // A lifted stick (a camera tour or a panel let it go) needs a fresh press; a locked one
    // ignores presses, so the thumb tries again every few frames.
    platform::GameObject* base = scene().Find("Stick");
    const platform::Vec2 screen(platform::Screen::width(), platform::Screen::height());
    if (!held_ || !base || !base->activeSelf()) {
      if (held_ && ++pressFrames_ < 10) return;
      Lift();
      input().PointerDown(kThumbRest * screen);
      held_ = true;
      pressFrames_ = 0;
      progressFrames_ = 0;
      progressAt_ = me;
      return;
    }
    // Stuck against something for a second of walking toward the goal: as close as it gets.
    if (++progressFrames_ > 60) {
      if (next == goal && glm::length(me - progressAt_) < 0.3f) {
        arrived_ = true;
        ignored_.insert(Key(goal));
      }
      progressAt_ = me;
      progressFrames_ = 0;
    }
    input().PointerMove(kThumbRest * screen + dir * kPull * screen.y / 1920.0f);
  }

  void Lift() {
    if (!held_) return;
    input().PointerUp(input().mousePosition());
    held_ = false;
  }

  // Round the front wall through its door, and round counters standing in the way.
  platform::Vec3 Waypoint(platform::Vec3 me, platform::Vec3 goal) {
    const bool meInside = me.z > kFrontWall, goalInside = goal.z > kFrontWall;
    if (meInside != goalInside) {
      // In line with the door and close to it: through; otherwise to the door first.
      const float side = meInside ? 1.0f : -1.0f;
      const bool atDoor = std::abs(me.x) < 0.5f && std::abs(me.z - kFrontWall) < 1.5f;
      return {0.0f, 0.0f, kFrontWall + (atDoor ? -side : side) * 1.2f};
    }
    for (platform::BoxCollider* box : scene().FindObjectsOfType<platform::BoxCollider>()) {
      if (box->isTrigger || box->gameObject().name != "Counter") continue;
      const platform::Vec3 c = Flat(box->transform().TransformPoint(box->center));
      const float halfX = box->size.x * 0.5f + 0.6f, halfZ = box->size.z * 0.5f + 0.6f;
      const bool across = (me.z - c.z) * (goal.z - c.z) < 0.0f;
      const bool inFront = std::abs(me.x - c.x) < halfX || std::abs(goal.x - c.x) < halfX;
      if (!across || !inFront) continue;
      const float x = c.x + (goal.x + me.x > 2.0f * c.x ? halfX : -halfX) * 1.1f;
      // Along the counter's side: to its end on this side, then past it.
      const float mySide = me.z > c.z ? 1.0f : -1.0f;
      if (std::abs(me.x - x) > 0.3f) return {x, 0.0f, c.z + mySide * halfZ};
      return {x, 0.0f, c.z - mySide * halfZ};
    }
    return goal;
  }

  platform::Engine& engine_;
  bool held_ = false;
  int pressFrames_ = 0;
  int cooldown_ = 0;
  int still_ = 0;
  std::optional<platform::Vec3> lastButton_;
  platform::Vec3 goal_{1e9f};
  platform::Vec3 progressAt_{0.0f};
  int progressFrames_ = 0;
  bool arrived_ = false;
  std::set<std::string> ignored_;
};

}  // namespace market::testing
