/*
 * Checks how the shopping plan chooses what to buy from hand-built pads, with no market running.
 * Each table case gets a fresh plan, feeds it panel rows through Remember, and then queries it
 * with a view holding only pads. Remember must come before the queries, because an upgrade pad
 * carries no price: prices come from the remembered rows, and a panel never remembered counts as
 * not yet looked at.
 */
#include "bot/shopping_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace market::bot {
namespace {

using platform::Vec3;

SeenPad Buy(const std::string& owner, int price, bool lot = false) {
  SeenPad pad;
  pad.kind = SeenPad::Kind::Buy;
  pad.owner = owner;
  pad.price = price;
  pad.parkingLot = lot;
  return pad;
}

// Price is left unset here. Next takes it from the owner's remembered rows, or answers 0 when the
// pick is only a look at an unseen panel.
SeenPad Upgrade(const std::string& owner, bool hint, bool lot = false, bool till = false) {
  SeenPad pad;
  pad.kind = SeenPad::Kind::Upgrade;
  pad.owner = owner;
  pad.hint = hint;
  pad.parkingLot = lot;
  pad.till = till;
  return pad;
}

// What the plan picks from the pads in sight and the rows it remembers.
TEST(ShoppingPlanTest, PicksTheCheapestUsefulThing) {
  struct Case {
    const char* name;
    std::vector<SeenPad> pads;
    std::vector<SeenRow> rememberedBurgerRows;
    std::string owner;
    int price;
  };
  // Neither pad shows a hint or is ever remembered, so they mark the market as open without being
  // picked themselves.
  const SeenPad till = Upgrade("Cash Register", false, false, true);
  const SeenPad lot = Upgrade("Parking Lot", false, true);
  const std::vector<Case> cases = {
      {"without a lot nobody comes: the lot before a cheaper upgrade",
       {till, Buy("Parking Lot", 100, true), Upgrade("Burger Register", true)},
       {{"PRICE", 12, {}}},
       "Parking Lot",
       100},
      {"without a food stand nobody buys: the stand first",
       {till, lot, Buy("Burger Register", 20)},
       {},
       "Burger Register",
       20},
      {"open market: a remembered row cheaper than the next stand",
       {till, lot, Upgrade("Burger Register", false), Buy("Hot Dog Register", 150)},
       {{"PRICE", 25, {}}, {"SERVICED TIME", 15, {}}},
       "Burger Register",
       15},
      {"an unseen panel with its marker on is worth a look",
       {till, lot, Upgrade("Burger Register", false), Buy("Hot Dog Register", 150),
        Upgrade("Pizza Register", true)},
       {{"PRICE", 25, {}}},
       "Pizza Register",
       0},
      {"a finished stand offers nothing",
       {till, lot, Upgrade("Burger Register", true), Buy("Hot Dog Register", 150)},
       {},
       "Hot Dog Register",
       150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShoppingPlan plan;
    // Runs even with no rows, which records the panel as seen and empty. That is why the finished
    // stand is passed over for the 150 pad although its hint is on.
    plan.Remember("Burger Register", c.rememberedBurgerRows);
    ScreenView view;
    view.pads = c.pads;
    const auto next = plan.Next(view);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->owner, c.owner);
    EXPECT_EQ(next->price, c.price);
  }
}

// With no pads at all, "every panel seen, no buy pad left" would hold trivially, so an empty view
// must not count as finished.
TEST(ShoppingPlanTest, NothingInSightNothingToBuy) {
  EXPECT_FALSE(ShoppingPlan().Next(ScreenView{}));
  EXPECT_FALSE(ShoppingPlan().NothingLeft(ScreenView{})) << "no market seen yet";
}

// After a restart the plan knows no rows: it looks at the nearest panel it has not seen, and
// calls the market finished only once every panel has been seen empty and no buy pad is left.
TEST(ShoppingPlanTest, KnowsWhatIsLeftOnlyFromPanelsItHasSeen) {
  // Both hints are off and the cases list the far pad first, so neither the marker nor the list
  // order can produce the expected nearest panel.
  SeenPad near = Upgrade("Cash Register", false, false, true);
  near.position = Vec3(1.0f, 0.0f, 0.0f);
  SeenPad far = Upgrade("Burger Register", false);
  far.position = Vec3(6.0f, 0.0f, 0.0f);
  struct Case {
    const char* name;
    std::vector<SeenPad> pads;
    std::vector<std::pair<std::string, std::vector<SeenRow>>> seen;
    const char* unlooked;  // nullptr: none
    bool nothingLeft;
  };
  const std::vector<Case> cases = {
      {"nothing seen: the nearest panel first", {far, near}, {}, "Cash Register", false},
      {"one seen: the other one", {far, near}, {{"Cash Register", {}}}, "Burger Register", false},
      {"every panel seen empty",
       {far, near},
       {{"Cash Register", {}}, {"Burger Register", {}}},
       nullptr,
       true},
      {"a row still offered",
       {far, near},
       {{"Cash Register", {}}, {"Burger Register", {{"PRICE", 900, {}}}}},
       nullptr,
       false},
      {"a stand still to buy",
       {far, near, Buy("Hot Dog Register", 30)},
       {{"Cash Register", {}}, {"Burger Register", {}}},
       nullptr,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShoppingPlan plan;
    for (const auto& [owner, rows] : c.seen)
      plan.Remember(owner, rows);
    ScreenView view;
    view.pads = c.pads;
    const auto look = plan.Unlooked(view);
    // No pad and nullptr both become an empty string, so one comparison covers either outcome.
    EXPECT_EQ(look ? look->owner : "", c.unlooked ? c.unlooked : "");
    EXPECT_EQ(plan.NothingLeft(view), c.nothingLeft);
  }
}

}  // namespace
}  // namespace market::bot
