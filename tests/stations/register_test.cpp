/*
 * Follows a food stand from start-up through buying, upgrading and serving. StandFixture prepares
 * stored keys, asset and scenery before the stand is made, then runs one frame; WideningFixture
 * wraps it with a building whose side can grow. Upgrade tests call Load first, which fills the
 * list that Rows reads, then check texts or click a button. Serving tests line buyers up and stop
 * just before and just after the moment a service should end, so the basket price shows how long
 * it took.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/market_art.h"
#include "platform/skinned_mesh_renderer.h"
#include "platform/ui/slider.h"
#include "tests/stations/station_world.h"

namespace market {
namespace {

using platform::Prefs;
using platform::Vec3;
using testing::Asset;
using testing::StationWorld;

constexpr Vec3 kStand{0.0f, 0.0f, 6.0f};

// Each pair is a level's value and the price of moving on to the next: service seconds, then
// number of cashiers, then item price. Going from 3.0 s to 2.5 s costs 10, a second cashier costs
// 30, and raising the item price from 10 to 12 costs 15.
std::shared_ptr<RegisterData> Tacos() {
  return Asset("Tacos", {{3.0f, 10}, {2.5f, 20}, {1.5f, 40}}, {{1, 30}, {2, 60}, {3, 90}},
               {{10, 15}, {12, 25}, {15, 35}});
}

// One food stand; `prepare` runs before the start-up (stored keys, asset changes).
struct StandFixture {
  explicit StandFixture(std::function<void(RegisterData&)> prepare = {},
                        std::function<void(StationWorld&)> scenery = {})
      : world([&](StationWorld& w) {
          w.PlayerAt(StationWorld::kAway);
          // Runs before the stand is made, so the building is in place when the stand starts up.
          if (scenery) scenery(w);
          auto asset = Tacos();
          if (prepare) prepare(*asset);
          stand = &w.MakeStand<FoodRegister>(asset, kStand);
          // Set inside the callback, before the first frame, because a stand that is already
          // bought applies its width at start-up.
          stand->marketExpansion = 30.0f;
        }) {
    world.Frame();
  }
  std::vector<Cashier*> Cashiers() const { return world.scene->FindObjectsOfType<Cashier>(); }
  std::vector<UpgradeElementUI*> Rows() const {
    std::vector<UpgradeElementUI*> rows;
    // Keeps the order of the list, which the tests rely on: 0 is the item price, 1 the cashier
    // count and 2 the serviced time. Children without the component are passed over.
    for (platform::Transform* child : world.manager->upgradeList->transform().children())
      if (auto* row = child->gameObject().GetComponent<UpgradeElementUI>()) rows.push_back(row);
    return rows;
  }
  Vec3 CashierSpot(int i) const { return stand->transform().TransformPoint(stand->cashierPos[i]); }

  // Declared before world, whose callback assigns it; otherwise the nullptr initializer would run
  // later and could wipe the pointer.
  FoodRegister* stand = nullptr;
  StationWorld world;
};

TEST(RegisterStartTest, ComesUpBoughtFromItsAssetOrItsKey) {
  struct Case {
    const char* name;
    bool assetBought;
    int storedFlag;
    int storedCashierLvl;
    bool bought;
    std::size_t cashiers;
  };
  // Either the asset's flag or the stored key is enough to come up bought. Level 0 stands for one
  // cashier, so the stored level 2 brings three.
  const Case cases[] = {{"fresh install", false, 0, 0, false, 0},
                        {"asset flag", true, 0, 0, true, 1},
                        {"stored flag with levels", false, 1, 2, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandFixture f([&](RegisterData& asset) {
      asset.bought = c.assetBought;
      if (c.storedFlag) Prefs::SetInt("Tacos", c.storedFlag);
      if (c.storedCashierLvl) Prefs::SetInt("Tacos Cashier Count Lvl", c.storedCashierLvl);
    });
    // The pad exists only while the stand is still to be bought.
    EXPECT_EQ(static_cast<bool>(f.stand->buyPlace), !c.bought);
    EXPECT_EQ(f.world.manager->availableFoodRegisters.size(), c.bought ? 1u : 0u);
    EXPECT_EQ(f.Cashiers().size(), c.cashiers);
    // One action per cashier, so each place with a cashier can start a service.
    EXPECT_EQ(f.stand->queue.cameUpActions.size(), c.cashiers);
    // Coming up bought from the asset does not write the flag.
    EXPECT_EQ(Prefs::GetInt("Tacos", 0), c.storedFlag);
    EXPECT_EQ(f.stand->cass->activeSelf(), c.bought || c.assetBought);
  }
}

TEST(RegisterStartTest, CashiersStandAtTheirSpotsFacingTheQueue) {
  StandFixture f([](RegisterData& asset) { asset.bought = true; });
  ASSERT_EQ(f.Cashiers().size(), 1u);
  const Cashier& cashier = *f.Cashiers().front();
  EXPECT_EQ(cashier.order, 0);
  EXPECT_NEAR(glm::distance(cashier.transform().position(), f.CashierSpot(0)), 0.0f, 1e-5f);
  // The stand's scale z is positive: a half turn about the vertical.
  EXPECT_NEAR(glm::dot(cashier.transform().forward(), Vec3(0, 0, -1)), 1.0f, 1e-5f);
}

TEST(RegisterStartTest, StoredLevelsOutsideTheTablesAreClamped) {
  StandFixture f([](RegisterData&) {
    Prefs::SetInt("Tacos", 1);
    Prefs::SetInt("Tacos Serviced Time Lvl", 7);
    Prefs::SetInt("Tacos Item Price Lvl", -2);
  });
  // The tables have three levels, 0 to 2: a stored 7 becomes 2 and a stored -2 becomes 0.
  EXPECT_EQ(f.stand->curServicedTimeLvl, 2);
  EXPECT_EQ(f.stand->curItemPriceLvl, 0);
  EXPECT_FLOAT_EQ(f.stand->ServicedTime(), 1.5f);
}

TEST(RegisterBuyTest, PayingThePadBuysThePopsInAndOpensTheStand) {
  StandFixture f;
  // The pad takes 50 of these 80, which leaves 30.
  f.world.SetMoney(80);
  ASSERT_FALSE(f.stand->cass->activeSelf());
  // The position is read now because the pad is gone once it is paid.
  f.world.PlayerAt(f.stand->buyPlace->transform().position());
  f.world.Run(12.0f);
  EXPECT_EQ(Prefs::GetInt("Tacos", 0), 1);
  EXPECT_EQ(Prefs::GetInt("Tacos Buy Place Cur Money", 0), 50);
  EXPECT_EQ(StationWorld::Wallet(), 30);
  EXPECT_FALSE(f.stand->buyPlace);
  EXPECT_TRUE(f.stand->cass->activeSelf());
  EXPECT_TRUE(f.stand->upgradePlace->activeSelf());
  // Back at full size, so the pop-in has ended within the 12 s.
  EXPECT_FLOAT_EQ(f.stand->cass->transform().localScale().x, 1.0f);
  EXPECT_EQ(f.Cashiers().size(), 1u);
  ASSERT_EQ(f.world.manager->availableFoodRegisters.size(), 1u);
}

// A stand widening the right side to 30, on a building whose right side starts at `start`.
struct WideningFixture {
  explicit WideningFixture(float start, bool bought = false)
      : stand([&](RegisterData& asset) { asset.bought = bought; },
              [start](StationWorld& w) {
                // Created as scenery, so the manager already knows the building when the stand
                // looks for its width.
                auto& shell =
                    w.scene->Create("Shell").AddComponent<platform::SkinnedMeshRenderer>();
                shell.sharedMesh = std::make_shared<platform::Mesh>(art::MarketShell());
                shell.SetBlendShapeWeight(0, start);
                w.manager->marketSMeshRenderer = shell;
              }) {}
  float Weight() const { return stand.world.manager->marketSMeshRenderer->GetBlendShapeWeight(0); }
  StandFixture stand;
};

TEST(RegisterBuyTest, WideningGrowsTheSideAndNeverShrinksIt) {
  struct Case {
    float start;
    float end;
  };
  // The result is the larger of the old width and the stand's 30: 0 grows to 30, while 80 stays.
  for (const Case c : {Case{0.0f, 30.0f}, Case{80.0f, 80.0f}}) {
    SCOPED_TRACE(c.start);
    WideningFixture f(c.start);
    f.stand.world.SetMoney(50);
    f.stand.world.PlayerAt(f.stand.stand->buyPlace->transform().position());
    f.stand.world.Run(12.0f);
    ASSERT_EQ(Prefs::GetInt("Tacos", 0), 1);
    EXPECT_FLOAT_EQ(f.Weight(), c.end);
  }
}

TEST(RegisterStartTest, BoughtStandSetsItsWidthAtOnce) {
  WideningFixture f(0.0f, true);
  // No money and no waiting: the fixture's single frame is enough.
  EXPECT_FLOAT_EQ(f.Weight(), 30.0f);
}

TEST(RegisterUpgradeTest, OffersThreeRowsWithTheirTexts) {
  StandFixture f([](RegisterData& asset) { asset.bought = true; });
  f.stand->Load();
  const auto rows = f.Rows();
  ASSERT_EQ(rows.size(), 3u);
  // The price and time rows name the value of the next level, 12 after 10 and 2.5 s after 3.0 s.
  // The cashier row names only the step of one.
  EXPECT_EQ(rows[0]->discription->text(),
            "PRICE\n<material=\"FredokaOne Bold\"><size=80%><alpha=#DA>up to <alpha=#FF>12$");
  EXPECT_EQ(rows[1]->discription->text(),
            "CASHIER COUNT\n<material=\"FredokaOne Bold\"><size=80%>+1 <alpha=#DA>cashier");
  EXPECT_EQ(rows[2]->discription->text(),
            "SERVICED TIME\n<material=\"FredokaOne Bold\"><size=80%><alpha=#DA>up to "
            "<alpha=#FF>2.5s");
  // The label counts from 1, so level 0 reads LV.1.
  EXPECT_EQ(rows[0]->lvl->text(), "LV.1");
  EXPECT_EQ(rows[0]->priceTxt->text(), "15");
  EXPECT_EQ(rows[1]->priceTxt->text(), "30");
  EXPECT_EQ(rows[2]->priceTxt->text(), "10");
  EXPECT_EQ(rows[0]->percent->text(), "+0%");
  EXPECT_TRUE(rows[0]->slider->gameObject().activeSelf());
  EXPECT_FALSE(rows[1]->slider->gameObject().activeSelf());
  EXPECT_FALSE(rows[2]->slider->gameObject().activeSelf());
  EXPECT_EQ(f.world.panel->upgradesName->text(), "Tacos Stand");
}

TEST(RegisterUpgradeTest, ItemPriceRowAtLevelOneShowsTwentyPercent) {
  StandFixture f([](RegisterData& asset) {
    asset.bought = true;
    Prefs::SetInt("Tacos Item Price Lvl", 1);
  });
  f.stand->Load();
  ASSERT_EQ(f.Rows().size(), 3u);
  // 12 against the base price of 10 is an increase of 20%.
  EXPECT_EQ(f.Rows()[0]->percent->text(), "+20%");
  EXPECT_EQ(f.Rows()[0]->lvl->text(), "LV.2");
}

// A finished stand has nothing left to buy, so no money makes its hint pulse.
TEST(RegisterUpgradeTest, TopLevelsOfferNoRowsAndNoHint) {
  StandFixture f([](RegisterData& asset) {
    asset.bought = true;
    // 2 is the last index of each three-level table, so no next level is left to offer.
    Prefs::SetInt("Tacos Serviced Time Lvl", 2);
    Prefs::SetInt("Tacos Cashier Count Lvl", 2);
    Prefs::SetInt("Tacos Item Price Lvl", 2);
  });
  f.stand->Load();
  EXPECT_TRUE(f.Rows().empty());
  f.world.SetMoney(1000000);
  EXPECT_FALSE(f.stand->upgradeIcon->activeSelf());
}

TEST(RegisterUpgradeTest, HintPulsesAgainEachTimeItIsShown) {
  StandFixture f([](RegisterData& asset) { asset.bought = true; });
  platform::Transform& hint = f.stand->upgradeIcon->transform();
  for (int shown = 0; shown < 2; ++shown) {
    SCOPED_TRACE(shown);
    // 10 is the price of the cheapest upgrade on offer, the serviced time, so this is just enough
    // to show the hint.
    f.world.SetMoney(10);
    ASSERT_TRUE(f.stand->upgradeIcon->activeSelf());
    EXPECT_FLOAT_EQ(hint.localScale().x, 1.0f);  // from its resting size
    f.world.Run(0.2f);
    // Part of the way down, clear of both the resting size and the smallest one. Hiding it here,
    // in mid-pulse, is what makes the second pass check that the size is reset.
    EXPECT_LT(hint.localScale().x, 0.9f);
    EXPECT_GT(hint.localScale().x, Register::kHintScale + 0.05f);
    f.world.SetMoney(0);
    EXPECT_FALSE(f.stand->upgradeIcon->activeSelf());
  }
}

TEST(ItemPriceTextTest, IncreaseRoundsHalfToEven) {
  struct Case {
    int base, current;
    const char* expected;
  };
  // 8 to 9 is 12.5%, which goes down to the even 12; 8 to 11 is 37.5%, which goes up to the even
  // 38. A base of 0 gives +0% instead of a division by zero.
  const Case cases[] = {
      {10, 10, "+0%"}, {10, 12, "+20%"}, {8, 9, "+12%"}, {8, 11, "+38%"}, {0, 5, "+0%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(ItemPriceIncrease({{c.base, 0}, {c.current, 0}}, 1), c.expected);
  }
}

TEST(ItemPriceTextTest, SliderStartsOverEveryFifthOfTheTable) {
  struct Case {
    std::size_t length;
    int level;
    float expected;
  };
  // The slider shows (level + 1) modulo a fifth of the length, as a share of that fifth. With 20
  // levels a fifth is 4, so level 2 gives 3/4; with 10 it is 2, so level 1 wraps to 0. Four levels
  // are too few to split, and level 0 shows 1 of 4.
  const Case cases[] = {{10, 0, 0.5f}, {10, 1, 0.0f}, {10, 2, 0.5f}, {4, 0, 0.25f}, {20, 2, 0.75f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " levels at " + std::to_string(c.level));
    EXPECT_NEAR(ItemPriceSlider(c.length, c.level), c.expected, 1e-6f);
  }
}

TEST(RegisterServeTest, ServiceAddsTheItemPriceAfterTheServicedTime) {
  StandFixture f([](RegisterData& asset) { asset.bought = true; });
  Buyer& buyer = f.world.MakeBuyer();
  StationWorld::Line(*f.stand, buyer);
  EXPECT_EQ(buyer.state, Buyer::State::Serviced);
  // Just short of the 3 s service; the next 0.15 s carry it past the end.
  f.world.Run(2.9f);
  EXPECT_EQ(buyer.basketPrice, 0);
  EXPECT_NEAR(buyer.servicedProgress, 2.9f / 3.0f, 0.02f);
  f.world.Run(0.15f);
  EXPECT_EQ(buyer.basketPrice, 10);
  EXPECT_NE(buyer.state, Buyer::State::Serviced);
  EXPECT_TRUE(f.stand->queue.queue.empty());
}

TEST(RegisterServeTest, PlayerNearTheCashierHalvesTheServiceUntilLeaving) {
  StandFixture f([](RegisterData& asset) { asset.bought = true; });
  Buyer& buyer = f.world.MakeBuyer();
  f.world.PlayerAt(f.CashierSpot(0) + Vec3(0.5f, 0, 0));
  // A frame with the player in range comes before the buyer, so the boost holds from the start of
  // the service.
  f.world.Frame();
  StationWorld::Line(*f.stand, buyer);
  // At double speed 3 s take 1.5 s: nothing is paid at 1.45 s, and 10 is paid by 1.55 s.
  f.world.Run(1.45f);
  EXPECT_EQ(buyer.basketPrice, 0);
  f.world.Run(0.1f);
  EXPECT_EQ(buyer.basketPrice, 10);

  // Half-way through the next one the player walks off: the rest runs at normal speed.
  Buyer& second = f.world.MakeBuyer();
  StationWorld::Line(*f.stand, second);
  f.world.Run(0.75f);  // 1.5 s of service done
  f.world.PlayerAt(StationWorld::kAway);
  // 1.5 s of service are left and now run at normal speed: 1.4 s is too short, 1.6 s is enough.
  f.world.Run(1.4f);
  EXPECT_EQ(second.basketPrice, 0);
  f.world.Run(0.2f);
  EXPECT_EQ(second.basketPrice, 10);
}

TEST(RegisterServeTest, ServicedTimeUpgradeShortensRunningServices) {
  StandFixture f([](RegisterData& asset) { asset.bought = true; });
  Buyer& buyer = f.world.MakeBuyer();
  StationWorld::Line(*f.stand, buyer);
  f.world.Run(1.0f);
  // Called directly rather than through a row's button, so the test needs no money.
  f.stand->ServicedTimeUpgrade();
  f.stand->ServicedTimeUpgrade();  // 1.5 s now
  EXPECT_EQ(Prefs::GetInt("Tacos Serviced Time Lvl", 0), 2);
  // The seconds already served count as they are, not as a share of the old length: 1.0 + 0.55
  // passes 1.5 s. Keeping the share, a third done, would leave 1.0 s to go.
  f.world.Run(0.55f);
  EXPECT_EQ(buyer.basketPrice, 10);
}

TEST(RegisterServeTest, ThreeCashiersServeThreeBuyersAtOnceEachAtItsSpeed) {
  StandFixture f([](RegisterData& asset) {
    asset.bought = true;
    Prefs::SetInt("Tacos Cashier Count Lvl", 2);
  });
  // The player stands by the first cashier only.
  f.world.data->boostAreaRange = 0.8f;
  f.world.PlayerAt(f.CashierSpot(0) + Vec3(-0.5f, 0, 0));
  f.world.Frame();
  std::vector<Buyer*> buyers;
  for (int i = 0; i < 3; ++i) {
    buyers.push_back(&f.world.MakeBuyer());
    StationWorld::Line(*f.stand, *buyers.back());
  }
  for (Buyer* b : buyers)
    EXPECT_EQ(b->state, Buyer::State::Serviced);
  // Past the 1.5 s of the boosted service but well short of the 3 s of the others, which end
  // during the next 1.5 s.
  f.world.Run(1.6f);
  EXPECT_EQ(buyers[0]->basketPrice, 10);
  EXPECT_EQ(buyers[1]->basketPrice, 0);
  f.world.Run(1.5f);
  EXPECT_EQ(buyers[1]->basketPrice, 10);
  EXPECT_EQ(buyers[2]->basketPrice, 10);
}

TEST(RegisterUpgradeTest, CashierUpgradePlacesTheNewCashierAndServesItsPosition) {
  StandFixture f([](RegisterData& asset) { asset.bought = true; });
  // Exactly the price of the second cashier.
  f.world.SetMoney(30);
  f.stand->Load();
  Buyer& first = f.world.MakeBuyer();
  Buyer& second = f.world.MakeBuyer();
  StationWorld::Line(*f.stand, first);
  StationWorld::Line(*f.stand, second);
  EXPECT_EQ(second.state, Buyer::State::Idle);  // no cashier at place 1 yet
  f.Rows()[1]->button->Click();
  EXPECT_EQ(Prefs::GetInt("Tacos Cashier Count Lvl", 0), 1);
  EXPECT_EQ(f.Cashiers().size(), 2u);
  EXPECT_EQ(f.stand->queue.cameUpActions.size(), 2u);
  // This buyer took place 1 before it had a cashier, so the test announces the arrival once more
  // to run the new action.
  f.stand->queue.CameUp(second);
  EXPECT_EQ(second.state, Buyer::State::Serviced);
}

}  // namespace
}  // namespace market
