#include "bot/bot_player.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

#include "platform/input.h"

namespace market::bot {
namespace {

using platform::Vec2;
using platform::Vec3;

// A person glances at the screen a few times a second; the thumb follows every frame.
constexpr double kLookEvery = 0.1;
// A tap holds the finger down for two frames.
constexpr std::int64_t kTapFrames = 2;
constexpr double kBetweenTaps = 0.4;
constexpr float kPadReach = 0.3f;
constexpr float kPickupReach = 0.25f;
// An upgrade pad fills in about a second and a half; a buy pad starts paying within half.
constexpr double kUpgradePadPatience = 2.6;
constexpr double kBuyPadPatience = 1.5;
constexpr double kStepOffTime = 0.7;
constexpr float kStepOffDistance = 2.4f;
// A stack this tall is collected even while buyers wait.
constexpr int kBigStack = 18;
// How close a pad must be under an arrow to be the one it points at.
constexpr float kArrowPadRange = 1.6f;

bool Contains(const std::string& text, const char* word) {
  std::string upper = text;
  for (char& c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper.find(word) != std::string::npos;
}

}  // namespace

BotPlayer::Intent BotPlayer::Intent::TapAt(Vec2 at) {
  Intent intent;
  intent.act = Act::Tap;
  intent.tap = at;
  return intent;
}

BotPlayer::Intent BotPlayer::Intent::WalkTo(Vec3 spot, float reach) {
  Intent intent;
  intent.act = Act::Walk;
  intent.spot = spot;
  intent.reach = reach;
  return intent;
}

BotPlayer::Intent BotPlayer::Intent::StandAt(Vec3 spot) {
  Intent intent = WalkTo(spot, kPadReach);
  intent.act = Act::Stand;
  return intent;
}

BotPlayer::Intent BotPlayer::Intent::StandOnPad(Vec3 spot, std::string owner, bool upgrade) {
  Intent intent = StandAt(spot);
  intent.padOwner = std::move(owner);
  intent.upgradePad = upgrade;
  return intent;
}

BotPlayer::BotPlayer(platform::Engine& engine, std::uint64_t seed)
    : engine_(engine), finger_(engine.Get<platform::Input>()), walker_(engine, finger_, seed) {}

void BotPlayer::Play() {
  const double now = engine_.time().unscaledTime();
  const std::int64_t frame = engine_.time().frameCount();
  if (liftTapAt_ >= 0) {
    if (frame >= liftTapAt_) {
      finger_.Lift();
      liftTapAt_ = -1;
    }
    return;
  }
  if (now >= nextLook_) {
    nextLook_ = now + kLookEvery;
    view_ = Look(engine_);
    intent_ = Decide(view_);
  } else {
    FollowPlayer(view_);
  }
  Carry(intent_);
}

BotPlayer::Intent BotPlayer::Decide(const ScreenView& view) {
  if (auto panel = InPanel(view)) return *panel;
  panelWas_.reset();
  Intent wanted;
  if (auto button = ForButton(view)) {
    wanted = *button;
  } else if (auto arrow = ForArrow(view)) {
    wanted = *arrow;
  } else if (auto pickups = ForPickups(view)) {
    wanted = *pickups;
  } else if (auto shopping = ForShopping(view)) {
    wanted = *shopping;
  } else if (auto look = ForLooking(view)) {
    wanted = *look;
  } else {
    wanted = ForEarning(view);
  }
  if (auto off = StepOffIfIgnored(view, wanted)) return *off;
  if (wanted.upgradePad) lastUpgradeOwner_ = wanted.padOwner;
  return wanted;
}

std::optional<BotPlayer::Intent> BotPlayer::InPanel(const ScreenView& view) {
  if (!view.panel.open) return std::nullopt;
  const bool settled = panelWas_ && glm::length(*panelWas_ - view.panel.position) < 0.5f;
  panelWas_ = view.panel.position;
  const double now = engine_.time().unscaledTime();
  if (!settled || now < nextTapAt_) return Intent{};
  // A panel without its close button is the tutorial's: it shows only the row to buy.
  if (!view.panel.close) {
    for (const SeenRow& row : view.panel.rows)
      if (row.price <= view.money) return Intent::TapAt(row.button);
    return Intent{};
  }
  plan_.Remember(lastUpgradeOwner_, view.panel.rows);
  // A row is bought when it is the next thing on the plan, not because its panel happens to be
  // open (the bot walked over the pad on its way).
  const std::optional<Purchase> next = plan_.Next(view);
  if (next && next->upgrade && next->owner == lastUpgradeOwner_ && next->price <= view.money)
    for (const SeenRow& row : view.panel.rows)
      if (row.price == next->price) return Intent::TapAt(row.button);
  return Intent::TapAt(*view.panel.close);
}

std::optional<BotPlayer::Intent> BotPlayer::ForButton(const ScreenView& view) const {
  for (const SeenButton& button : view.buttons)
    for (const char* word : {"PLAY", "START", "CONTINUE"})
      if (Contains(button.label, word)) return Intent::TapAt(button.centre);
  return std::nullopt;
}

std::optional<BotPlayer::Intent> BotPlayer::ForArrow(const ScreenView& view) const {
  if (!view.arrow) return std::nullopt;
  // The coins laid for the step come first: they pay for it.
  if (auto pickups = ForPickups(view)) return pickups;
  if (Contains(view.arrow->label, "SELL") && view.till)
    return Intent::StandAt(view.till->serveSpot);
  const SeenPad* under = nullptr;
  for (const SeenPad& pad : view.pads)
    if (platform::HorizontalDistance(pad.position, view.arrow->spot) < kArrowPadRange &&
        (!under || platform::HorizontalDistance(pad.position, view.arrow->spot) <
                       platform::HorizontalDistance(under->position, view.arrow->spot)))
      under = &pad;
  if (!under) return Intent::StandAt(view.arrow->spot);
  return Intent::StandOnPad(under->position, under->owner, under->kind == SeenPad::Kind::Upgrade);
}

std::optional<BotPlayer::Intent> BotPlayer::ForPickups(const ScreenView& view) const {
  if (view.pickups.empty()) return std::nullopt;
  const Vec3 nearest =
      *std::min_element(view.pickups.begin(), view.pickups.end(), [&](Vec3 a, Vec3 b) {
        return platform::HorizontalDistance(a, view.player) <
               platform::HorizontalDistance(b, view.player);
      });
  return Intent::WalkTo(nearest, kPickupReach);
}

std::optional<BotPlayer::Intent> BotPlayer::ForShopping(const ScreenView& view) {
  const std::optional<Purchase> next = plan_.Next(view);
  // Saving up for the cheapest thing: the money goes nowhere else meanwhile.
  if (!next || next->price > view.money) return std::nullopt;
  return Intent::StandOnPad(next->pad, next->owner, next->upgrade);
}

std::optional<BotPlayer::Intent> BotPlayer::ForLooking(const ScreenView& view) const {
  // Saving up for something known: no need to look further.
  if (plan_.Next(view)) return std::nullopt;
  const std::optional<Purchase> unlooked = plan_.Unlooked(view);
  if (!unlooked) return std::nullopt;
  return Intent::StandOnPad(unlooked->pad, unlooked->owner, true);
}

BotPlayer::Intent BotPlayer::ForEarning(const ScreenView& view) const {
  if (!view.till) return Intent{};
  const SeenTill& till = *view.till;
  // With nothing left to buy, money buys nothing: the cashiers keep the line moving, and the bot
  // only collects what they take, waiting between the mats instead of serving.
  if (plan_.NothingLeft(view))
    return Intent::StandAt(till.stack > 0 ? till.collectSpot
                                          : (till.serveSpot + till.collectSpot) * 0.5f);
  const bool buyerWaitsForPlayer = till.waiting > till.cashiers;
  if (till.stack > 0 && (!buyerWaitsForPlayer || till.stack >= kBigStack))
    return Intent::StandAt(till.collectSpot);
  return Intent::StandAt(till.serveSpot);
}

std::optional<BotPlayer::Intent> BotPlayer::StepOffIfIgnored(const ScreenView& view,
                                                             const Intent& wanted) {
  const double now = engine_.time().unscaledTime();
  if (now < stepOffUntil_) return Intent::WalkTo(stepOffSpot_, kPadReach);
  const bool onPad = wanted.act == Act::Stand && !wanted.padOwner.empty() &&
                     platform::HorizontalDistance(view.player, wanted.spot) <= kPadReach * 2.0f;
  const std::string key = onPad ? wanted.padOwner + (wanted.upgradePad ? "/up" : "/buy") : "";
  int price = 0;
  for (const SeenPad& pad : view.pads)
    if (pad.owner == wanted.padOwner &&
        platform::HorizontalDistance(pad.position, wanted.spot) < 0.1f)
      price = pad.price;
  if (key != standingOn_ || price != standingPrice_) {
    standingOn_ = key;
    standingSince_ = now;
    standingPrice_ = price;
    return std::nullopt;
  }
  if (key.empty()) return std::nullopt;
  const double patience = wanted.upgradePad ? kUpgradePadPatience : kBuyPadPatience;
  if (now - standingSince_ < patience) return std::nullopt;
  // Off the pad toward the front of the market, then back on.
  standingOn_.clear();
  stepOffSpot_ = wanted.spot - Vec3(0.0f, 0.0f, kStepOffDistance);
  stepOffUntil_ = now + kStepOffTime;
  return Intent::WalkTo(stepOffSpot_, kPadReach);
}

void BotPlayer::Carry(const Intent& intent) {
  switch (intent.act) {
    case Act::Wait:
      walker_.Stop();
      return;
    case Act::Tap:
      walker_.Stop();
      Tap(intent.tap);
      intent_ = Intent{};
      return;
    case Act::Walk:
    case Act::Stand:
      walker_.Toward(view_, view_.player, intent.spot, intent.reach);
      return;
  }
}

void BotPlayer::Tap(Vec2 at) {
  finger_.Press(at);
  liftTapAt_ = engine_.time().frameCount() + kTapFrames;
  nextTapAt_ = engine_.time().unscaledTime() + kBetweenTaps;
}

}  // namespace market::bot
