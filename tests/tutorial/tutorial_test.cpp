#include "tutorial/tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "customers/buyer.h"
#include "customers/parking.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/ui/text.h"
#include "player/stick_controller.h"
#include "stations/buy_place.h"
#include "stations/register.h"
#include "tests/tutorial/tutorial_level.h"

namespace market {
namespace {

using platform::Vec3;
using testing::TutorialLevel;

std::string Label(const JumpArrow& arrow) {
  return arrow.txt ? arrow.txt->text() : "";
}

// Horizontal distance between an arrow and the floor point it marks.
float Off(const JumpArrow& arrow, Vec3 spot) {
  const Vec3 d = arrow.transform().position() - spot;
  return glm::length(platform::Vec2(d.x, d.z));
}

// The money a step lays, read from the level's own tables (the designers retune them).
enum class Row { kNone, kTill, kStand, kLot, kItemPrices, kCashier, kPlaces };

int Worth(Row row, const Tutorial& t) {
  const auto first3 = [](const auto& table) {
    return table[0].price + table[1].price + table[2].price;
  };
  switch (row) {
    case Row::kNone:
      return 0;
    case Row::kTill:
      return t.firstCashRegisterData->price;
    case Row::kStand:
      return t.firstFoodRegisterData->price;
    case Row::kLot:
      return t.parkingData->price;
    case Row::kItemPrices:
      return std::max(first3(t.firstFoodRegisterData->itemPrice), 15);
    case Row::kCashier:
      return std::max(t.firstCashRegisterData->cashierCount[0].price, 15);
    case Row::kPlaces:
      return std::max(first3(t.parkingData->parkingPlaceCount), 15);
  }
  return 0;
}

struct Resume {
  const char* what;
  std::map<std::string, int> stored;
  Row row;            // the money laid again
  const char* label;  // the arrow's label, empty for none
};
void PrintTo(const Resume& c, std::ostream* os) {
  *os << c.what;
}

class TutorialResumeTest : public ::testing::TestWithParam<Resume> {};

// Wherever a restart finds the store, the routine picks up at the first step not yet done and
// lays that step's money again: the purchase prices, then the sums of the upgrades' first prices.
TEST_P(TutorialResumeTest, PicksUpAtTheFirstStepNotDoneAndLaysItsMoneyAgain) {
  const Resume& c = GetParam();
  TutorialLevel level(c.stored);
  const int stored = TutorialLevel::Stored();
  const int worth = Worth(c.row, level.TheTutorial());
  level.Run(2.0);
  auto rows = level.MoneyRows();
  if (worth) {
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->money, worth);
  } else {
    EXPECT_TRUE(rows.empty());
  }
  auto arrows = level.Arrows();
  ASSERT_EQ(arrows.size(), std::string(c.label).empty() ? 0u : 1u);
  if (!arrows.empty()) {
    EXPECT_EQ(Label(*arrows[0]), c.label);
  }
  EXPECT_EQ(TutorialLevel::Stored(), stored) << "nothing is stored by a restart";
}

INSTANTIATE_TEST_SUITE_P(
    Stores, TutorialResumeTest,
    ::testing::Values(
        Resume{"fresh", {}, Row::kTill, "STAND FOR BUY"},
        Resume{"tillBought", {{"Cash Register", 1}}, Row::kStand, "STAND FOR BUY"},
        Resume{"standBought",
               {{"Cash Register", 1}, {"Burger Register", 1}},
               Row::kLot,
               "STAND FOR BUY"},
        // No buyer in line yet: it waits for one before it shows anything.
        Resume{"serving", TutorialLevel::Opened(), Row::kNone, ""},
        Resume{"itemPriceHalfway",
               TutorialLevel::Opened({{"Tutorial", 1}, {"Burger Register Item Price Lvl", 1}}),
               Row::kItemPrices, "STAND FOR UPGRADE"},
        Resume{"cashier", TutorialLevel::Opened({{"Tutorial", 2}}), Row::kCashier,
               "STAND FOR UPGRADE"},
        Resume{"places", TutorialLevel::Opened({{"Tutorial", 3}}), Row::kPlaces,
               "STAND FOR UPGRADE"},
        // Short of the second stand's price: it waits for the money.
        Resume{"secondStand", TutorialLevel::Opened({{"Tutorial", 4}}), Row::kNone, ""},
        // A value this game never writes still lets the purchases run first.
        Resume{"strangeValueFresh", {{"Tutorial", 5}}, Row::kTill, "STAND FOR BUY"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(TutorialTest, FreshStartShowsOnlyTheCashRegisterPadWithTheArrowAboveIt) {
  TutorialLevel level;
  level.Run(1.0);
  const Tutorial& tutorial = level.TheTutorial();
  ASSERT_EQ(level.Arrows().size(), 1u);
  const BuyPlace& till = *tutorial.buyPlaces[0];
  EXPECT_NEAR(Off(*level.Arrows()[0], till.transform().position()), 0.0f, 1e-4f);
  EXPECT_NEAR(level.Arrows()[0]->transform().position().y - till.transform().position().y,
              Tutorial::kArrowHeight, 1e-4f);
  for (std::size_t i = 0; i < tutorial.buyPlaces.size(); ++i)
    EXPECT_EQ(tutorial.buyPlaces[i]->gameObject().activeSelf(), i == 0) << "buy place " << i;
  EXPECT_EQ(level.Tour(), &till.gameObject()) << "the camera shows it";
  EXPECT_TRUE(StickController::Instance->touchLock);
  level.Run(2.0);
  EXPECT_EQ(level.Tour(), nullptr);
  EXPECT_FALSE(StickController::Instance->touchLock) << "the tour hands the stick back";
  EXPECT_EQ(TutorialLevel::Stored(), 0);
}

// Everything the tutorial would show or hide, as the start-up leaves it, stays so.
TEST(TutorialTest, FinishedBeforeItLeavesNothingAndHidesNothing) {
  TutorialLevel level({{"Tutorial", -1}});
  const Tutorial& tutorial = level.TheTutorial();
  std::vector<platform::Ref<platform::GameObject>> touched = tutorial.hidePlaces;
  for (const auto& place : tutorial.buyPlaces)
    touched.emplace_back(place->gameObject());
  touched.insert(touched.end(), {tutorial.boostArea, tutorial.cashRegisterUpgradePlane,
                                 tutorial.foodRegisterUpgradePlane, tutorial.parkingUpgradePlane,
                                 tutorial.closeButton});
  touched.insert(touched.end(), tutorial.newParkingPlaces.begin(), tutorial.newParkingPlaces.end());
  level.Frames(1);
  std::vector<bool> shown;
  for (const auto& object : touched)
    shown.push_back(object && object->activeSelf());
  level.Run(1.0);
  EXPECT_TRUE(level.Tutorials().empty());
  EXPECT_TRUE(level.Arrows().empty());
  EXPECT_TRUE(level.MoneyRows().empty());
  for (std::size_t i = 0; i < touched.size(); ++i)
    if (touched[i]) {
      EXPECT_EQ(touched[i]->activeSelf(), shown[i]) << touched[i]->name;
    }
}

// Values this game never writes: nothing happens, for as long as it runs.
class TutorialStrangeValueTest : public ::testing::TestWithParam<int> {};

TEST_P(TutorialStrangeValueTest, WaitsForEverWithoutHarm) {
  TutorialLevel level(TutorialLevel::Opened({{"Tutorial", GetParam()}, {"Money", 1000}}));
  level.Run(10.0);
  EXPECT_EQ(TutorialLevel::Stored(), GetParam());
  EXPECT_EQ(level.Tutorials().size(), 1u);
  EXPECT_TRUE(level.Arrows().empty());
  EXPECT_TRUE(level.MoneyRows().empty());
  EXPECT_FALSE(StickController::Instance->touchLock);
}

INSTANTIATE_TEST_SUITE_P(Values, TutorialStrangeValueTest, ::testing::Values(5, 7, -2));

TEST(TutorialTest, SecondStandAlreadyBoughtFinishesAtOnce) {
  TutorialLevel level(
      TutorialLevel::Opened({{"Tutorial", 4}, {"Hot Dog Register", 1}, {"Money", 1000}}));
  level.Run(1.0);
  EXPECT_EQ(TutorialLevel::Stored(), -1);
  EXPECT_TRUE(level.Tutorials().empty());
  EXPECT_TRUE(level.Arrows().empty());
}

// The stage-4 arrow stays while the money covers the rest of the price; spent elsewhere, the
// arrow goes, and the tour and the arrow come again once the money suffices.
TEST(TutorialTest, SecondStandArrowWithdrawsWhileTheMoneyFallsShort) {
  TutorialLevel level(TutorialLevel::Opened({{"Tutorial", 4}}));
  const std::int32_t price = level.TheTutorial().secondFoodRegisterData->price;
  ASSERT_GE(price, 2);
  GameData::Default->AddMoney(price - 1);
  level.Run(3.0);
  EXPECT_TRUE(level.Arrows().empty()) << "one short of the price";
  EXPECT_EQ(level.Tour(), nullptr);

  GameData::Default->AddMoney(1);
  level.Run(0.1);
  const platform::GameObject& pad = *level.TheTutorial().newFoodRegisterBuyPlace;
  EXPECT_EQ(level.Tour(), &pad);
  level.Run(0.5);
  ASSERT_EQ(level.Arrows().size(), 1u);
  EXPECT_NEAR(Off(*level.Arrows()[0], pad.transform().position()), 0.0f, 1e-4f);
  level.Run(3.0);

  ASSERT_TRUE(GameData::Default->Pay(1));  // an upgrade bought elsewhere
  level.Frames(2);
  EXPECT_TRUE(level.Arrows().empty());
  EXPECT_EQ(TutorialLevel::Stored(), 4);

  GameData::Default->AddMoney(1);
  level.Frames(2);
  EXPECT_EQ(level.Tour(), &pad) << "the camera shows the pad again";
  level.Run(0.6);
  EXPECT_EQ(level.Arrows().size(), 1u);
}

// The stage ends when the front of the cash register's line has changed three times, or when
// the line runs empty after two changes: the buyer already at the front does not count.
struct Serving {
  const char* what;
  // Buyers in line before the stage starts, and what happens next: a letter joins the back,
  // '-' is the front buyer leaving.
  std::string before;
  std::string steps;
  // Steps after which the stage has ended.
  std::size_t endsAfter;
};
void PrintTo(const Serving& c, std::ostream* os) {
  *os << c.what;
}

class TutorialServingTest : public ::testing::TestWithParam<Serving> {};

TEST_P(TutorialServingTest, CountsTheBuyersWhoReachTheFront) {
  const Serving& c = GetParam();
  TutorialLevel level(TutorialLevel::Opened());
  level.Run(0.2);
  Register& till = *level.TheTutorial().firstCashRegister;
  const auto join = [&](char name) {
    Buyer& buyer = level.engine.scene().Create(std::string("Buyer ") + name).AddComponent<Buyer>();
    buyer.Init();
    till.queue.Add(buyer);
  };
  for (char name : c.before)
    join(name);
  level.Run(4.0);  // the stage shows the arrow and the tour
  ASSERT_EQ(level.Arrows().size(), 1u);
  EXPECT_EQ(Label(*level.Arrows()[0]), "STAND FOR SELL");
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    EXPECT_EQ(TutorialLevel::Stored(), 0) << "before step " << i;
    if (c.steps[i] == '-')
      till.queue.Remove(*till.queue.queue.front());
    else
      join(c.steps[i]);
    level.Frames(2);
    if (i + 1 == c.endsAfter) {
      EXPECT_EQ(TutorialLevel::Stored(), 1) << "after step " << i;
      EXPECT_TRUE(level.Arrows().empty());
      return;
    }
  }
  FAIL() << "the stage did not end";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TutorialServingTest,
    ::testing::Values(
        // Each served before the next arrives: A (there at the start) does not count; B and C do,
        // and the line running empty after C ends it.
        Serving{"oneByOne", "A", "-B-C-", 5},
        // A steady line: the third change of front ends it while D still waits.
        Serving{"steadyLine", "ABCD", "---", 3},
        // B is served while C joins behind it: the front changes to C without the line running
        // empty, and C leaving empties it after two changes.
        Serving{"joinsWhileServed", "A", "-BC--", 5}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace market
