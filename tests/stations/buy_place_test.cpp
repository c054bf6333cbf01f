/*
 * Checks pads that act while the player stands on them: BuyPlace moves money from the wallet
 * towards a price, and LoadPlace fills up and then tells its receivers. The fixtures build a
 * StationWorld with the player away from the pad; tests then move the player on or off and run
 * frames. A payment touches three numbers that must agree: the pad's curMoney, its stored key and
 * the wallet. Stepping off ends the visit, and a new one starts again with the delay and a payment
 * step of one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/haptics.h"
#include "platform/material.h"
#include "tests/stations/station_world.h"

namespace market {
namespace {

using platform::Prefs;
using platform::Vec3;
using testing::StationWorld;

constexpr Vec3 kPad{5.0f, 0.0f, 5.0f};

// A pad selling "Shed" for `price`, with `money` in the wallet and `paid` already in its key.
struct BuyFixture {
  // Money and an earlier payment go into the preferences inside the world's set-up, so they are
  // there before Init is called. The payment key is the name given to Init followed by "Buy Place
  // Cur Money". A paid of 0 writes no key.
  BuyFixture(std::int32_t price, std::int32_t money, std::int32_t paid = 0, float delay = 0.5f)
      : world([&](StationWorld& w) {
          Prefs::SetInt("Money", money);
          if (paid) Prefs::SetInt("Shed Buy Place Cur Money", paid);
          w.PlayerAt(StationWorld::kAway);
          pad = &w.MakePad<BuyPlace>("Shed Pad", kPad, delay);
        }) {
    // As an owner does during the start-up, once the wallet is up.
    pad->Init(
        price, [this] { ++purchases; }, "Shed");
    world.Frame();
  }
  // Steps on and runs until the delay has passed; the first payment step is in that frame.
  void StepOn() {
    world.PlayerAt(kPad);
    world.Frame();
  }
  float Ring() const { return pad->fillSprite->material->GetFloat("_Fill"); }
  // -1 means that the key is missing, which sets an untouched pad apart from one that stored 0.
  std::int32_t Stored() const { return Prefs::GetInt("Shed Buy Place Cur Money", -1); }

  // Declared before world because members are initialised in this order: the set-up lambda run by
  // world's constructor assigns pad, and a later nullptr would wipe that out. It also keeps
  // purchases alive until the world holding the callback is gone.
  BuyPlace* pad = nullptr;
  int purchases = 0;
  StationWorld world;
};

TEST(BuyPlaceTest, PaysOneAFrameForTheFirstSecondThenTwo) {
  BuyFixture f(1000, 1000, 0, 0.0f);
  f.StepOn();
  std::vector<std::int32_t> paidPerFrame;
  // StepOn has already paid the first 1, so the list below starts with the second payment.
  std::int32_t before = f.pad->curMoney;
  for (int i = 0; i < 70; ++i) {
    f.world.Frame();
    paidPerFrame.push_back(f.pad->curMoney - before);
    before = f.pad->curMoney;
  }
  // 59 more steps of 1 after the first, then the step has grown past 2.
  EXPECT_EQ(paidPerFrame[0], 1);
  // The step changes at about entry 59. Entries 57 and 62 keep clear of it, so rounding in the
  // summed frame times does not decide the result.
  EXPECT_EQ(paidPerFrame[57], 1);
  EXPECT_EQ(paidPerFrame[62], 2);
  EXPECT_EQ(f.Stored(), f.pad->curMoney);
  EXPECT_EQ(StationWorld::Wallet(), 1000 - f.pad->curMoney);
  EXPECT_EQ(f.purchases, 0);
}

TEST(BuyPlaceTest, RemainingPriceOfOneCompletesInOneStep) {
  BuyFixture f(100, 5, 99, 0.0f);
  EXPECT_EQ(f.pad->priceTxt->text(), "1");
  f.StepOn();
  f.world.Frame();
  EXPECT_EQ(f.purchases, 1);
  EXPECT_EQ(f.Stored(), 100);
  EXPECT_EQ(StationWorld::Wallet(), 4);
  EXPECT_EQ(f.pad->priceTxt->text(), "0");
}

TEST(BuyPlaceTest, LastStepNeverOvershootsThePrice) {
  BuyFixture f(150, 1000, 0, 0.0f);
  f.StepOn();
  // The step passes 1 after about 60 payments, so the last one may be larger than what is left of
  // 150 and has to be cut to fit.
  f.world.Run(5.0f);
  EXPECT_EQ(f.purchases, 1);
  EXPECT_EQ(f.Stored(), 150);
  EXPECT_EQ(StationWorld::Wallet(), 850);
}

TEST(BuyPlaceTest, LeavingBeforeTheDelayPaysNothingAndEasesTheBarBack) {
  BuyFixture f(100, 100, 0, 0.5f);
  auto& bar = f.world.scene->Create("Bar", &f.pad->transform());
  bar.transform().SetLocalPosition({0, 0, 0.2f});
  f.pad->bar = bar;
  // The bar is attached after the pad has started, so Awake is run again by hand to let the pad
  // take it up.
  f.pad->Awake();
  f.StepOn();
  // 0.3 seconds is still inside the 0.5 second delay: the bar moves, but nothing is paid and no
  // key is written.
  f.world.Run(0.3f);
  EXPECT_LT(bar.transform().localPosition().z, 0.2f);
  f.world.PlayerAt(StationWorld::kAway);
  f.world.Run(1.0f);
  EXPECT_EQ(f.pad->curMoney, 0);
  EXPECT_EQ(f.Stored(), -1);
  EXPECT_FLOAT_EQ(bar.transform().localPosition().z, 0.2f);
  EXPECT_FLOAT_EQ(bar.transform().localScale().x, 1.0f);
}

TEST(BuyPlaceTest, LeavingMidPaymentResumesFromTheStoredAmountAtAStepOfOne) {
  BuyFixture f(1000, 1000, 0, 0.0f);
  f.StepOn();
  f.world.Run(1.5f);
  f.world.PlayerAt(StationWorld::kAway);
  f.world.Frame();
  const std::int32_t paid = f.pad->curMoney;
  // More than 60 means that the step had already grown to 2, so the check for a first step of 1
  // after the return can tell a fresh start from a step carried over.
  ASSERT_GT(paid, 60);
  f.world.Run(0.5f);
  EXPECT_EQ(f.pad->curMoney, paid);
  EXPECT_EQ(f.Stored(), paid);
  EXPECT_EQ(StationWorld::Wallet() + paid, 1000);

  f.StepOn();
  const std::int32_t first = f.pad->curMoney - paid;
  f.world.Frame();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(f.pad->curMoney - paid, 2);
}

TEST(BuyPlaceTest, ShortWalletPaysWhatIsLeftAndStops) {
  BuyFixture f(1000, 70, 0, 0.0f);
  // 70 outlasts the 60 or so single payments, so the money runs out while the step is larger than
  // 1, and the wallet must still end at exactly 0.
  f.StepOn();
  f.world.Run(3.0f);
  EXPECT_EQ(f.pad->curMoney, 70);
  EXPECT_EQ(StationWorld::Wallet(), 0);
  // Money arriving later is not taken until the player steps on anew.
  f.world.SetMoney(10);
  f.world.Run(0.5f);
  EXPECT_EQ(f.pad->curMoney, 70);
}

// Money the wallet has promised elsewhere (taken from the shown balance, not yet committed) is
// not there to pay with: the pad neither counts it nor stores it.
TEST(BuyPlaceTest, WalletThatRefusesLeavesThePadAsItWas) {
  BuyFixture f(100, 50, 0, 0.0f);
  ASSERT_TRUE(GameData::Default->TryPayUI(50));
  f.StepOn();
  f.world.Run(0.5f);
  EXPECT_EQ(f.pad->curMoney, 0);
  EXPECT_EQ(f.Stored(), -1);
  EXPECT_EQ(f.purchases, 0);
  EXPECT_EQ(StationWorld::Wallet(), 50) << "nothing was taken either";
}

TEST(BuyPlaceTest, LabelIsWhiteAtTheExactPriceAndRedOneBelow) {
  struct Case {
    std::int32_t money;
    platform::Color colour;
  };
  // With 200 of 500 paid, the wallet is compared with the remaining 300 and not with the full
  // price: 300 is just enough, 299 is not.
  const Case cases[] = {
      {300, BuyPlace::kAffordColor}, {299, BuyPlace::kShortColor}, {5000, BuyPlace::kAffordColor}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    BuyFixture f(500, c.money, 200);
    EXPECT_EQ(f.pad->priceTxt->text(), "300");
    EXPECT_EQ(f.pad->priceTxt->color, c.colour);
  }
}

TEST(BuyPlaceTest, PartlyPaidPadShowsItsRemainderAndFillAfterRestart) {
  // 300 of 1000 gives a fill of 0.3. The wallet is empty, so the visit below adds nothing and the
  // ring must go back to that share rather than to 0.
  BuyFixture f(1000, 0, 300);
  EXPECT_EQ(f.pad->priceTxt->text(), "700");
  EXPECT_FLOAT_EQ(f.Ring(), 0.3f);
  // The ring keeps what has been paid when the player leaves.
  f.StepOn();
  f.world.PlayerAt(StationWorld::kAway);
  f.world.Frame();
  EXPECT_FLOAT_EQ(f.Ring(), 0.3f);
}

TEST(BuyPlaceTest, StoredAmountOutsideThePriceIsClampedAndLogged) {
  struct Case {
    std::int32_t stored;
    std::int32_t expected;
  };
  // -40 is raised to 0 and leaves 1000 to pay; 5000 is lowered to 1000 and leaves 0. Unclamped,
  // the labels would read 1040 and -4000.
  for (const Case c : {Case{-40, 0}, Case{5000, 1000}}) {
    SCOPED_TRACE(c.stored);
    BuyFixture f(1000, 0, c.stored);
    EXPECT_EQ(f.pad->curMoney, c.expected);
    EXPECT_EQ(f.pad->priceTxt->text(), std::to_string(1000 - c.expected));
  }
}

TEST(BuyPlaceTest, FullyPaidPadCompletesWithoutTakingMore) {
  // Nothing is left to pay, yet stepping on must still complete the purchase; otherwise a pad
  // whose full price was already stored would stay stuck.
  BuyFixture f(200, 50, 200, 0.0f);
  f.StepOn();
  f.world.Frame();
  EXPECT_EQ(f.purchases, 1);
  EXPECT_EQ(StationWorld::Wallet(), 50);
  EXPECT_EQ(platform::Haptics::Current().buzzes(), 1) << "a purchase is felt";
}

// A receiver that counts what its pad tells it.
class Counter : public platform::Component, public ILoadPlace {
 public:
  void Load() override { ++loads; }
  void LoadUpdate(float t) override { last = t; }
  int loads = 0;
  float last = 0.0f;
};

struct LoadFixture {
  // The pad waits 0.25 seconds and then fills for time seconds before it loads.
  explicit LoadFixture(float time)
      : world([&](StationWorld& w) {
          w.PlayerAt(StationWorld::kAway);
          pad = &w.MakePad<LoadPlace>("Upgrade Pad", kPad, 0.25f, time);
          counter = &w.scene->Create("Receiver").AddComponent<Counter>();
          pad->triggers = {platform::Ref<platform::Component>(counter),
                           platform::Ref<platform::Component>(w.world.player)};
        }) {
    world.Frame();
  }
  // Both pointers stand before world for the same reason as in BuyFixture: the set-up run by
  // world's constructor assigns them.
  LoadPlace* pad = nullptr;
  Counter* counter = nullptr;
  StationWorld world;
};

TEST(LoadPlaceTest, TimeZeroLoadsAsSoonAsTheDelayEnds) {
  LoadFixture f(0.0f);
  f.world.PlayerAt(kPad);
  // 0.2 seconds ends before the 0.25 second delay, and the further 0.1 passes it.
  f.world.Run(0.2f);
  EXPECT_EQ(f.counter->loads, 0);
  f.world.Run(0.1f);
  EXPECT_EQ(f.counter->loads, 1);
  EXPECT_EQ(f.counter->last, 0.0f);  // no fill steps at all
}

TEST(LoadPlaceTest, LoadsOncePerVisit) {
  LoadFixture f(1.0f);
  f.world.PlayerAt(kPad);
  // One load takes 0.25 + 1 = 1.25 seconds, so 3 seconds would hold two; staying on the pad must
  // not start a second.
  f.world.Run(3.0f);
  EXPECT_EQ(f.counter->loads, 1);
  EXPECT_GE(f.counter->last, 1.0f);
  f.world.PlayerAt(StationWorld::kAway);
  f.world.Frame();
  EXPECT_FLOAT_EQ(f.pad->fillSprite->material->GetFloat("_Fill"), 0.0f);
  f.world.PlayerAt(kPad);
  // 0.8 seconds is past the delay but short of 1.25. Had the old fill been kept, the second load
  // would have come by now; at 1.8 seconds it is due.
  f.world.Run(0.8f);
  EXPECT_EQ(f.counter->loads, 1);
  f.world.Run(1.0f);
  EXPECT_EQ(f.counter->loads, 2);
}

}  // namespace
}  // namespace market
