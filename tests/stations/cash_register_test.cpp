/*
 * Puts a cash register through its whole money cycle: a buyer's basket is served, split into
 * pickups on a stack, taken by the player and added to the wallet. TillFixture builds the scene in
 * the callback it hands to the world, and the tests then move the player between the till, the
 * collecting area and a far spot while they advance time. Three amounts are compared throughout:
 * the pickups in till->moneys, the wallet, and the uncollected sum in the store. The last tests
 * follow a single pickup on its flight to the counter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui_money.h"
#include "persistence/stored_keys.h"
#include "platform/camera.h"
#include "platform/ui/text.h"
#include "stations/collect_money_collision.h"
#include "tests/stations/station_world.h"

namespace market {
namespace {

using platform::Prefs;
using platform::Vec3;
using testing::Asset;
using testing::StationWorld;

constexpr Vec3 kTill{0.0f, 0.0f, 6.0f};
constexpr Vec3 kCollect{-6.0f, 0.0f, 0.0f};

// A bought cash register with no cashier at level 0 and one at level 1, its serving area (a
// trigger on the register) and a collecting area away from it.
struct TillFixture {
  // `stored`: what the store held when the game started.
  explicit TillFixture(const platform::PrefsValues& stored = {})
      : world([&](StationWorld& w) {
          // Stored values go in before the stand is made, so they are there when it starts up.
          for (const auto& [key, value] : stored)
            Prefs::SetInt(key, value);
          w.PlayerAt(StationWorld::kAway);
          // At level 0 a service takes 2 s and there is no cashier; the first cashier costs 20.
          auto asset = Asset("Till", {{2.0f, 10}, {1.5f, 0}}, {{0, 20}, {1, 0}});
          asset->bought = true;
          till = &w.MakeStand<CashRegister>(asset, kTill);
          till->moneyPos = {1.0f, 0.5f, 0.0f};
          auto& area = till->gameObject().AddComponent<platform::BoxCollider>();
          area.isTrigger = true;
          area.size = Vec3(2.0f);
          auto& collect = w.scene->Create("Collect");
          collect.transform().SetPosition(kCollect);
          auto& box = collect.AddComponent<platform::BoxCollider>();
          box.isTrigger = true;
          box.size = Vec3(1.5f);
          collect.AddComponent<CollectMoneyCollision>().cashRegister = till;
        }) {
    world.Frame();
  }
  // The price is set before the buyer joins the line, because lining up can start the service at
  // once.
  Buyer& Arrive(std::int32_t basket) {
    Buyer& buyer = world.MakeBuyer();
    buyer.basketPrice = basket;
    StationWorld::Line(*till, buyer);
    return buyer;
  }
  // Reads the store and not the stack, so it still counts pickups that have left the stack but
  // have not reached the counter.
  static std::int32_t Kept() { return Prefs::GetInt(keys::MoneyAtRegister("Till")); }
  std::int32_t StackTotal() const {
    std::int32_t total = 0;
    for (const auto& pickup : till->moneys)
      total += pickup->value;
    return total;
  }
  std::vector<std::int32_t> Values() const {
    std::vector<std::int32_t> values;
    for (const auto& pickup : till->moneys)
      values.push_back(pickup->value);
    return values;
  }
  // Pickups laid by hand, as a service lays them.
  void Lay(int count) {
    for (int i = 0; i < count; ++i) {
      Money& pickup = world.data->money.Instantiate(kTill, platform::kIdentityRotation);
      // Values run 1, 2, 3 and so on, so a pickup's value tells its place: after Lay(3) the top
      // one is worth 3.
      pickup.Init(i + 1, false);
      till->moneys.emplace_back(pickup);
    }
  }

  // Declared before world because the callback given to world's constructor assigns it. In the
  // other order the nullptr initializer would run after world is built and could wipe the pointer.
  CashRegister* till = nullptr;
  StationWorld world;
};

TEST(CashRegisterTest, BasketBecomesThreePickups) {
  struct Case {
    std::int32_t basket;
    std::vector<std::int32_t> values;
  };
  // Each pickup gets a third rounded down and the last one also takes the remainder: 10 gives 3, 3
  // and 10 - 6 = 4. A basket of 2 gives 0, 0, 2, and an empty basket still lays three pickups
  // worth nothing.
  const Case cases[] = {{10, {3, 3, 4}}, {2, {0, 0, 2}}, {0, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.basket);
    TillFixture f;
    f.world.PlayerAt(kTill);
    f.Arrive(c.basket);
    // 2 s of service, with 0.4 s to spare for laying the pickups.
    f.world.Run(2.4f);
    EXPECT_EQ(f.Values(), c.values);
  }
}

TEST(CashRegisterTest, StackFillsColumnsRowsThenLayers) {
  TillFixture f;
  struct Case {
    std::size_t n;
    Vec3 spot;
  };
  // Four columns step 0.5 down x, four rows step 0.25 up z, and each layer of 16 is 0.15 higher.
  // For n = 33, two full layers take 32, which leaves column 1 of row 0: x = 1.0 - 0.5 and y = 0.5
  // + 2 * 0.15 = 0.8.
  const Case cases[] = {{0, {1.0f, 0.5f, 0.0f}},   {1, {0.5f, 0.5f, 0.0f}},
                        {4, {1.0f, 0.5f, 0.25f}},  {15, {-0.5f, 0.5f, 0.75f}},
                        {16, {1.0f, 0.65f, 0.0f}}, {33, {0.5f, 0.8f, 0.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const Vec3 spot = f.till->StackSpot(c.n);
    EXPECT_NEAR(glm::distance(spot, c.spot), 0.0f, 1e-5f);
  }
}

TEST(CashRegisterTest, PickupsStackWithoutSharingASpot) {
  TillFixture f;
  f.world.PlayerAt(kTill);
  // Six baskets of three pickups make 18, two more than one layer holds, so the stack has to start
  // its second layer.
  for (int i = 0; i < 6; ++i) {
    f.Arrive(9);
    f.world.Run(2.1f);
  }
  f.world.Run(0.3f);
  ASSERT_EQ(f.till->moneys.size(), 18u);
  // The 17th lies above the first.
  const Vec3 first = f.till->moneys[0]->transform().position();
  const Vec3 seventeenth = f.till->moneys[16]->transform().position();
  EXPECT_NEAR(seventeenth.y - first.y, 0.15f, 1e-5f);
  EXPECT_NEAR(seventeenth.x, first.x, 1e-5f);
  EXPECT_FLOAT_EQ(f.till->moneys[0]->transform().localScale().x, CashRegister::kPickupScale);
}

TEST(CashRegisterTest, LeavingMidServiceCancelsAndReturningStartsOver) {
  TillFixture f;
  f.world.PlayerAt(kTill);
  Buyer& buyer = f.Arrive(9);
  // 1.5 s of the 2 s are done when the player leaves.
  f.world.Run(1.5f);
  f.world.PlayerAt(StationWorld::kAway);
  f.world.Frame();
  EXPECT_FALSE(f.till->served);
  EXPECT_EQ(buyer.state, Buyer::State::Wait);
  f.world.PlayerAt(kTill);
  // Had the earlier 1.5 s counted, the service would have ended long before this point; an empty
  // stack after 1.9 s shows that the time started again from zero.
  f.world.Run(1.9f);
  EXPECT_TRUE(f.till->moneys.empty());
  f.world.Run(0.5f);
  EXPECT_EQ(f.Values(), (std::vector<std::int32_t>{3, 3, 3}));
}

TEST(CashRegisterTest, BuyerWaitsForThePlayerAndIsServedWhenThePlayerComes) {
  TillFixture f;
  Buyer& buyer = f.Arrive(6);
  // Longer than a whole service, so the buyer would be done by now if the time ran without the
  // player.
  f.world.Run(3.0f);
  EXPECT_EQ(buyer.state, Buyer::State::Idle);
  EXPECT_EQ(f.till->buyerServedByPlayer, &buyer);
  f.world.PlayerAt(kTill);
  f.world.Frame();
  EXPECT_EQ(buyer.state, Buyer::State::Serviced);
}

TEST(CashRegisterTest, FirstCashierTakesOverThePlayersBuyer) {
  TillFixture f;
  // Exactly the price of the first cashier.
  f.world.SetMoney(20);
  Buyer& buyer = f.Arrive(6);
  // Load fills the manager's list of upgrades, from which the front row is read next. For this
  // till that row raises the cashier count, as the key checked after the click shows.
  f.till->Load();
  auto* row = f.world.manager->upgrades.front().Get();
  ASSERT_NE(row, nullptr);
  row->button->Click();
  EXPECT_EQ(Prefs::GetInt("Till Cashier Count Lvl", 0), 1);
  EXPECT_EQ(buyer.state, Buyer::State::Serviced);
  f.world.Run(2.4f);
  EXPECT_EQ(f.Values(), (std::vector<std::int32_t>{2, 2, 2}));
  // The player now serves the place behind the cashier.
  Buyer& next = f.Arrive(3);
  Buyer& last = f.Arrive(3);
  // The player's place equals the number of cashiers: 0 while there was none, 1 now that the
  // cashier holds place 0.
  EXPECT_EQ(f.till->queue.IndexOf(last), 1);
  EXPECT_EQ(f.till->buyerServedByPlayer, &last);
  EXPECT_EQ(next.state, Buyer::State::Serviced);
}

// Paid money is the player's from the moment the buyer pays: the store holds the balance plus
// what lies at the register (or flies to the counter) at every frame, and a restart lays the
// uncollected part out again.
TEST(CashRegisterTest, MoneyLyingAtTheRegisterOutlivesARestart) {
  platform::PrefsValues stored;
  {
    TillFixture f;
    f.world.PlayerAt(kTill);
    for (std::int32_t basket : {10, 9}) {
      f.Arrive(basket);
      f.world.Run(2.4f);
    }
    EXPECT_EQ(f.Kept(), 19);
    f.world.PlayerAt(kCollect);
    // The sum is checked after each single frame, because money counted twice or dropped between
    // leaving the stack and arriving would show only for a moment.
    for (int frame = 0; frame < 40; ++frame) {
      f.world.Frame();
      ASSERT_EQ(StationWorld::Wallet() + f.Kept(), 19) << "frame " << frame;
    }
    // These two checks make sure the game closes in the awkward state: part of the 19 earned, part
    // in the air and therefore missing from StackTotal but still in Kept.
    ASSERT_GT(StationWorld::Wallet(), 0) << "some collected";
    ASSERT_GT(f.Kept(), f.StackTotal()) << "and some still flying when the game closes";
    // The copy lives outside the block, so it outlasts the first game and can seed the second.
    stored = Prefs::All();
  }
  TillFixture restarted(stored);
  restarted.world.Run(0.5f);
  // The new stack is worth the whole stored amount, including what was in flight at closing.
  EXPECT_EQ(restarted.StackTotal(), stored.at(keys::MoneyAtRegister("Till")));
  restarted.world.PlayerAt(kCollect);
  restarted.world.Run(3.0f);
  EXPECT_EQ(StationWorld::Wallet(), 19);
  EXPECT_EQ(restarted.Kept(), 0);
}

// Nobody collects for a long time: the stack stops growing and still holds every coin.
TEST(CashRegisterTest, UncollectedStackStaysBoundedAndExact) {
  TillFixture f;
  f.world.PlayerAt(kTill);
  constexpr int kBaskets = 30;  // 90 pickups' worth
  for (int i = 0; i < kBaskets; ++i) {
    f.Arrive(7);
    f.world.Run(2.1f);
  }
  f.world.Run(0.5f);
  // Each basket of 7 is worth 2, 2 and 3. Once the limit is reached, further payments have to go
  // into pickups already lying there, or the stack could not add up to 7 * 30 = 210.
  EXPECT_EQ(f.till->moneys.size(), CashRegister::kMaxPickups);
  EXPECT_EQ(f.StackTotal(), 7 * kBaskets);
  EXPECT_EQ(f.Kept(), 7 * kBaskets);
  f.world.PlayerAt(kCollect);
  f.world.Run(12.0f);
  EXPECT_TRUE(f.till->moneys.empty());
  EXPECT_EQ(StationWorld::Wallet(), 7 * kBaskets);
  EXPECT_EQ(f.Kept(), 0);
}

TEST(CollectMoneyTest, TakesTheMostRecentFirstAtARisingPace) {
  TillFixture f;
  f.Lay(8);
  // Steps of 1 ms, finer than the 1.5 ms tolerance on the pauses below.
  constexpr float kStep = 0.001f;
  f.world.PlayerAt(kCollect);
  f.world.Frame(kStep);
  std::vector<float> takenAt;
  std::vector<std::int32_t> order;
  // 0.8 s in all; the seven pauses between eight pickups add up to about 0.61 s.
  for (int frame = 1; frame <= 800; ++frame) {
    // The size of `order` is the number of takes noted so far, and the loop notes one more for
    // each pickup missing since the last look. One frame has already run before the first pass, so
    // the time on pass N is N steps.
    while (order.size() < 8 && 8 - order.size() > f.till->moneys.size()) {
      takenAt.push_back(frame * kStep);
      order.push_back(8 - static_cast<std::int32_t>(order.size()));
    }
    f.world.Frame(kStep);
  }
  EXPECT_EQ(f.till->moneys.size(), 0u);
  ASSERT_EQ(takenAt.size(), 8u);
  // 0.1 s less 0.0033 after the first, each pause 0.0033 s shorter than the one before.
  EXPECT_NEAR(takenAt[1] - takenAt[0], 0.0967f, 0.0015f);
  EXPECT_NEAR(takenAt[2] - takenAt[1], 0.0934f, 0.0015f);
  EXPECT_NEAR(takenAt[7] - takenAt[6], 0.0769f, 0.0015f);
}

TEST(CollectMoneyTest, CollectedMoneyArrivesInTheWalletLastInFirstOut) {
  TillFixture f;
  f.Lay(3);  // worth 1, 2 and 3
  // Pointers are set aside first, since a taken pickup leaves till->moneys.
  std::vector<Money*> stack;
  for (const auto& m : f.till->moneys)
    stack.push_back(m.Get());
  f.world.PlayerAt(kCollect);
  f.world.Frame();
  EXPECT_TRUE(stack[2]->get);
  EXPECT_FALSE(stack[1]->get);
  EXPECT_EQ(StationWorld::Wallet(), 0);  // earned only on arrival
  // Long enough for the first flight to land, while the second pickup, taken about 0.1 s later, is
  // still in the air: the wallet holds 3 and not 5.
  f.world.Run(0.55f);
  EXPECT_EQ(StationWorld::Wallet(), 3);
  f.world.Run(1.0f);
  EXPECT_EQ(StationWorld::Wallet(), 6);
}

TEST(CollectMoneyTest, WaitingOnAnEmptyStackKeepsThePaceReached) {
  TillFixture f;
  f.Lay(5);
  f.world.PlayerAt(kCollect);
  // Five pickups need four pauses, about 0.37 s together, so the player spends the rest of this
  // second beside an empty stack.
  f.world.Run(1.0f);
  ASSERT_TRUE(f.till->moneys.empty());
  f.Lay(2);
  // Four shortenings past 0.1 s: a pause of about 0.08 s, not the starting 0.1 s.
  f.world.Run(0.12f);
  EXPECT_TRUE(f.till->moneys.empty());
}

TEST(MoneyTest, IsCollectedOnceAndFliesToTheCounter) {
  TillFixture f;
  // Three units from the middle of the collecting area, whose box is 1.5 wide, so the pickup is
  // taken by itself and not through the register's stack.
  Money& pickup =
      f.world.data->money.Instantiate(kCollect + Vec3(0, 0, 3), platform::kIdentityRotation);
  pickup.Init(5, true);
  // Turns false once the pickup is destroyed. After landing only this handle may be asked, as
  // `pickup` then refers to an object that is gone.
  platform::Ref<Money> handle(pickup);
  f.world.PlayerAt(kCollect + Vec3(0, 0, 3));
  f.world.Frame();
  ASSERT_TRUE(pickup.get);
  pickup.GetMoney();  // touched again: still one flight
  f.world.Run(0.3f);
  EXPECT_LT(pickup.transform().localScale().x, 0.83f);
  f.world.Run(0.3f);
  // 5 and not 10: the second GetMoney added nothing.
  EXPECT_EQ(StationWorld::Wallet(), 5);
  EXPECT_FALSE(handle);
}

TEST(MoneyTest, FliesAlongTheCurveTowardTheCounterNotItsLabel) {
  TillFixture f;
  // The label sits apart from the counter, so a flight aimed at the label shows.
  f.world.world.money->transform().SetPosition({100.0f, 1800.0f, 0.0f});
  f.world.world.money->txt->transform().SetPosition({900.0f, 200.0f, 0.0f});
  const Vec3 start = kCollect + Vec3(0, 0, 3);
  Money& pickup = f.world.data->money.Instantiate(start, platform::kIdentityRotation);
  pickup.Init(5, false);
  f.world.Frame();
  pickup.GetMoney();
  platform::Camera& camera = *platform::Camera::main();
  // The counter's position serves as a screen point, turned into a world point at depth 1.
  const Vec3 target = camera.ScreenToWorldPoint({100.0f, 1800.0f, 1.0f});
  const Vec3 control = platform::Slerp(start, target, 0.5f);
  const float s0 = 0.83f;
  for (int frame : {5, 10, 10}) {
    f.world.Frames(frame);
    // The scale tells how far along the (linear) curve the pickup is.
    const float a = (s0 - pickup.transform().localScale().x) / (s0 - Money::kEndScale);
    SCOPED_TRACE(a);
    ASSERT_GT(a, 0.0f);
    ASSERT_LT(a, 1.0f);
    // A quadratic Bezier curve: half-way, at a = 0.5, the weights are 0.25 for the start, 0.5 for
    // the control point and 0.25 for the target.
    const Vec3 expected = (1 - a) * (1 - a) * start + 2 * a * (1 - a) * control + a * a * target;
    const Vec3 at = pickup.transform().position();
    EXPECT_NEAR(at.x, expected.x, 1e-3f);
    EXPECT_NEAR(at.y, expected.y, 1e-3f);
    EXPECT_NEAR(at.z, expected.z, 1e-3f);
  }
}

}  // namespace
}  // namespace market
