/*
 * Chooses what the bot buys next from the pads in view and the panel rows remembered per owner.
 * Next compares prices, Unlooked finds panels still to be opened, and NothingLeft tells when
 * shopping is over. All three depend on Remember being called after a panel was read, because an
 * owner without an entry counts as not looked at.
 */
#include "bot/shopping_plan.h"

#include <algorithm>

namespace market::bot {

void ShoppingPlan::Remember(const std::string& owner, const std::vector<SeenRow>& rows) {
  rows_[owner] = rows;
}

std::optional<Purchase> ShoppingPlan::Next(const ScreenView& view) const {
  // No buyer comes before there is a lot to park on and a stand to buy from: those come first.
  const auto open = [&](auto kind) {
    return std::any_of(view.pads.begin(), view.pads.end(), [&](const SeenPad& pad) {
      return pad.kind == SeenPad::Kind::Upgrade && kind(pad);
    });
  };
  const auto isLot = [](const SeenPad& pad) { return pad.parkingLot; };
  const auto isFood = [](const SeenPad& pad) { return !pad.parkingLot && !pad.till; };
  // An upgrade pad in view is the sign that its lot or stand is already bought.
  const bool lotMissing = !open(isLot);
  const bool foodMissing = !open(isFood);
  const auto opens = [&](const SeenPad& pad) {
    return pad.kind == SeenPad::Kind::Buy &&
           ((lotMissing && isLot(pad)) || (foodMissing && isFood(pad)));
  };
  const bool opening = std::any_of(view.pads.begin(), view.pads.end(), opens);

  std::optional<Purchase> best;
  const auto consider = [&](Purchase p) {
    // The comparison is strict, so on equal prices the earlier pad stays. An unseen panel enters
    // at 0 and so beats anything with a positive price.
    if (!best || p.price < best->price) best = std::move(p);
  };
  for (const SeenPad& pad : view.pads) {
    // While an opening purchase is on offer, cheaper things wait: a lot at 50 goes before an
    // upgrade at 10.
    if (opening && !opens(pad)) continue;
    if (pad.kind == SeenPad::Kind::Buy) {
      consider({pad.owner, pad.position, false, pad.price});
      continue;
    }
    const auto known = rows_.find(pad.owner);
    if (known == rows_.end()) {
      // Never looked at: worth a look once the marker says something there is affordable.
      if (pad.hint) consider({pad.owner, pad.position, true, 0});
      continue;
    }
    for (const SeenRow& row : known->second)
      consider({pad.owner, pad.position, true, row.price});
  }
  return best;
}

std::optional<Purchase> ShoppingPlan::Unlooked(const ScreenView& view) const {
  std::optional<Purchase> nearest;
  float distance = 0.0f;
  for (const SeenPad& pad : view.pads) {
    if (pad.kind != SeenPad::Kind::Upgrade || rows_.contains(pad.owner)) continue;
    const float d = platform::HorizontalDistance(pad.position, view.player);
    if (nearest && d >= distance) continue;
    nearest = Purchase{pad.owner, pad.position, true, 0};
    distance = d;
  }
  return nearest;
}

bool ShoppingPlan::NothingLeft(const ScreenView& view) const {
  bool upgradePads = false;
  for (const SeenPad& pad : view.pads) {
    if (pad.kind == SeenPad::Kind::Buy) return false;
    const auto known = rows_.find(pad.owner);
    // No entry means unknown, not sold out; only a remembered empty list counts as finished.
    if (known == rows_.end() || !known->second.empty()) return false;
    upgradePads = true;
  }
  // With no pads in view at all the answer is false, since nothing has been confirmed.
  return upgradePads;
}

}  // namespace market::bot
