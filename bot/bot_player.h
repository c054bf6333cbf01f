// bot/ The scripted player and the pacing report: it plays the market through the pointer, as a
// thumb would, and only reads the game.
// May include: platform/ and the game folders, but not content/. Never app/, a back end or the
// renderer.

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "bot/finger.h"
#include "bot/screen_view.h"
#include "bot/shopping_plan.h"
#include "bot/walker.h"
#include "platform/engine.h"

namespace market::bot {

// A scripted player that plays like a person. It looks at the screen a few times a second and
// acts only with one finger: it drags the stick to walk, stands on pads and taps panel rows. It
// follows the tutorial's arrows, picks up coin trails, buys the cheapest useful thing it knows
// of, serves at the cash register while buyers wait for it, collects the stack and gets itself
// out of corners. Once everything is bought it only collects. The same seed and the same game
// give the same play.
class BotPlayer {
 public:
  BotPlayer(platform::Engine& engine, std::uint64_t seed);

  // Moves the finger for the coming frame; call before each Engine::Step.
  void Play();

 private:
  enum class Act { Wait, Walk, Stand, Tap };
  struct Intent {
    Act act = Act::Wait;
    platform::Vec3 spot{0.0f};
    float reach = 0.3f;
    platform::Vec2 tap{0.0f};
    // The stand or lot whose pad `spot` is, if any.
    std::string padOwner;
    bool upgradePad = false;

    static Intent TapAt(platform::Vec2 at);
    static Intent WalkTo(platform::Vec3 spot, float reach);
    static Intent StandAt(platform::Vec3 spot);
    static Intent StandOnPad(platform::Vec3 spot, std::string owner, bool upgrade);
  };

  Intent Decide(const ScreenView& view);
  std::optional<Intent> InPanel(const ScreenView& view);
  std::optional<Intent> ForButton(const ScreenView& view) const;
  std::optional<Intent> ForArrow(const ScreenView& view) const;
  std::optional<Intent> ForPickups(const ScreenView& view) const;
  std::optional<Intent> ForShopping(const ScreenView& view);
  std::optional<Intent> ForLooking(const ScreenView& view) const;
  Intent ForEarning(const ScreenView& view) const;
  // A pad that does nothing for the bot standing on it is stepped off and on again.
  std::optional<Intent> StepOffIfIgnored(const ScreenView& view, const Intent& wanted);
  void Carry(const Intent& intent);
  void Tap(platform::Vec2 at);

  platform::Engine& engine_;
  Finger finger_;
  Walker walker_;
  ShoppingPlan plan_;
  ScreenView view_;
  Intent intent_;
  double nextLook_ = 0.0;
  // The panel's place at the last look: a panel still sliding is not tapped.
  std::optional<platform::Vec2> panelWas_;
  // The owner of the last upgrade pad the bot went to: the panel that opens is theirs.
  std::string lastUpgradeOwner_;
  std::int64_t liftTapAt_ = -1;
  double nextTapAt_ = 0.0;
  // Standing on a pad: since when, and the price it showed then.
  std::string standingOn_;
  double standingSince_ = 0.0;
  int standingPrice_ = 0;
  double stepOffUntil_ = 0.0;
  platform::Vec3 stepOffSpot_{0.0f};
};

}  // namespace market::bot
