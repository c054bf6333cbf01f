#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bot/screen_view.h"

namespace market::bot {

// Something to buy and the pad to stand on for it.
struct Purchase {
  std::string owner;
  platform::Vec3 pad{0.0f};
  bool upgrade = false;
  // What it costs; 0 for an upgrade pad whose marker shows something affordable that the bot has
  // not looked at yet.
  int price = 0;
};

// The bot's shopping: the cheapest useful thing it knows of comes first, a new stand or the lot on
// its pad as much as an upgrade it has seen in a panel. It remembers each owner's rows from the
// last time their panel was open, as a player remembers prices.
class ShoppingPlan {
 public:
  void Remember(const std::string& owner, const std::vector<SeenRow>& rows);
  // The cheapest purchase in sight, affordable or not.
  std::optional<Purchase> Next(const ScreenView& view) const;
  // The nearest upgrade pad whose panel has not been looked at. After a restart the plan knows no
  // rows, and a pad's marker shows only what is affordable, so only a look tells what is left.
  std::optional<Purchase> Unlooked(const ScreenView& view) const;
  // Everything bought: no buy pad in sight, and every upgrade panel looked at offered no row.
  bool NothingLeft(const ScreenView& view) const;

 private:
  std::map<std::string, std::vector<SeenRow>> rows_;
};

}  // namespace market::bot
