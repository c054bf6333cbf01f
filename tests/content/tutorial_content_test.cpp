#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "core/game_data.h"
#include "core/game_manager.h"
#include "customers/parking.h"
#include "platform/collider.h"
#include "platform/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "stations/buy_place.h"
#include "stations/cash_register.h"
#include "stations/money.h"
#include "stations/register.h"
#include "stations/upgrade_element_ui.h"
#include "tests/tutorial/tutorial_level.h"

namespace market {
namespace {

using testing::TutorialLevel;

// The market level's tutorial as a fresh store finds it, before its routine has run.
class TutorialContentTest : public ::testing::Test {
 protected:
  explicit TutorialContentTest(const std::map<std::string, int>& stored = {}) : level(stored) {
    level.Frames(1);
  }
  const Tutorial& tutorial() { return level.TheTutorial(); }

  // The rows the owner's upgrade pad opens, top first.
  std::vector<UpgradeElementUI*> OpenPanel(ILoadPlace& owner) {
    owner.Load();
    std::vector<UpgradeElementUI*> rows;
    for (platform::Transform* child : tutorial().upgradesGroup->transform().children())
      rows.push_back(child->gameObject().GetComponent<UpgradeElementUI>());
    return rows;
  }

  // What the pickups of a copy of the row add up to once it has laid `money`.
  int Laid(const platform::PrefabOf<SplineMoney>& row, int money) {
    for (Money* pickup : level.engine.scene().FindObjectsOfType<Money>())
      level.engine.scene().DestroyImmediate(pickup->gameObject());
    row.Instantiate().Init(money);
    level.Run(5.0);
    int sum = 0;
    for (Money* pickup : level.engine.scene().FindObjectsOfType<Money>())
      sum += pickup->value;
    return sum;
  }

  TutorialLevel level;
};

TEST_F(TutorialContentTest, EveryFieldIsWired) {
  const Tutorial& t = tutorial();
  EXPECT_TRUE(t.jumpArrow);
  for (const auto* row : {&t.cashRegisterSplineMoney, &t.foodRegisterSplineMoney,
                          &t.parkingSplineMoney, &t.foodRegisterUpgradeSplineMoney,
                          &t.cashRegisterUpgradeSplineMoney, &t.parkingUpgradeSplineMoney})
    EXPECT_TRUE(*row);
  EXPECT_TRUE(t.firstCashRegisterData && t.firstFoodRegisterData && t.secondFoodRegisterData &&
              t.parkingData);
  EXPECT_TRUE(t.parking && t.firstCashRegister && t.firstFoodRegister);
  EXPECT_GT(t.cameraShowTime, 0.5f);
  EXPECT_LT(t.cameraShowTime, 4.0f);
  for (const auto* object :
       {&t.cashRegisterUpgradePlane, &t.foodRegisterUpgradePlane, &t.parkingUpgradePlane,
        &t.newFoodRegisterBuyPlace, &t.boostArea, &t.upgrades, &t.upgradesGroup, &t.closeButton})
    EXPECT_TRUE(*object);
  EXPECT_FALSE(t.hidePlaces.empty());
  EXPECT_TRUE(t.blackout && t.pointingHand);
  EXPECT_TRUE(t.boostArea->GetComponentInChildren<platform::SpriteRenderer>())
      << "the boost area is something to see";
}

TEST_F(TutorialContentTest, BuyPlacesComeInBuyingOrderAndCoverEveryPad) {
  const Tutorial& t = tutorial();
  ASSERT_GE(t.buyPlaces.size(), 3u);
  EXPECT_EQ(t.buyPlaces[0], t.firstCashRegister->buyPlace);
  EXPECT_EQ(t.buyPlaces[1], t.firstFoodRegister->buyPlace);
  EXPECT_EQ(t.buyPlaces[2], t.parking->buyPlace);
  std::set<const BuyPlace*> listed;
  for (const auto& place : t.buyPlaces)
    listed.insert(place.Get());
  EXPECT_EQ(listed.size(), t.buyPlaces.size()) << "each pad once";
  for (const BuyPlace* pad : level.engine.scene().FindObjectsOfType<BuyPlace>(true))
    EXPECT_TRUE(listed.count(pad)) << pad->gameObject().name << " would show during the opening";
  EXPECT_EQ(t.newFoodRegisterBuyPlace.Get(), &t.buyPlaces[3]->gameObject());
}

// The sell arrow stands over the till's serving spot, near the back wall. Both the picture and
// its label turn to the camera, leaning back as they do; neither may lean into the wall, where
// the camera would not see it.
TEST_F(TutorialContentTest, SellArrowAndItsLabelStandInFrontOfTheBackWall) {
  const Tutorial& t = tutorial();
  float wall = std::numeric_limits<float>::max();
  for (const auto& volume : GameManager::Instance->layout().marketColliders)
    if (volume && volume->name.starts_with("Back Wall"))
      wall = std::min(wall, volume->GetComponent<platform::BoxCollider>()->bounds().min().z);
  const platform::Vec3 spot = t.firstCashRegister->transform().TransformPoint(Tutorial::kServeSpot);
  JumpArrow& arrow = t.jumpArrow.Instantiate(
      spot + platform::Vec3(0.0f, Tutorial::kArrowHeight, 0.0f), platform::kIdentityRotation);
  level.Frames(1);
  const platform::Transform& picture = arrow.arrow->transform();
  const platform::Transform& label = arrow.txt->transform();
  const struct {
    const char* what;
    const platform::Transform& part;
    float halfHeight;
  } parts[] = {
      {"arrow", picture, 0.5f * arrow.arrow->sprite->size().y * picture.lossyScale().y},
      {"label", label, 0.5f * platform::RectTransform::Of(label.gameObject()).sizeDelta().y}};
  for (const auto& p : parts) {
    SCOPED_TRACE(p.what);
    EXPECT_LT((p.part.position() + p.part.up() * p.halfHeight).z, wall) << "its top edge";
    EXPECT_LT(p.part.position().z, wall);
  }
}

// A cash register bought from the start writes no key, so the tutorial would wait for it for
// ever; the stand and the lot need enough levels for the upgrades each stage asks for.
TEST_F(TutorialContentTest, TablesAndPurchasesFitTheStages) {
  const Tutorial& t = tutorial();
  EXPECT_FALSE(t.firstCashRegisterData->bought);
  EXPECT_EQ(t.firstCashRegister->data, t.firstCashRegisterData);
  EXPECT_TRUE(dynamic_cast<const CashRegister*>(t.firstCashRegister.Get()));
  EXPECT_EQ(t.firstFoodRegister->data, t.firstFoodRegisterData);
  EXPECT_EQ(t.parking->data, t.parkingData);
  EXPECT_GE(t.firstFoodRegisterData->itemPrice.size(), 4u);
  EXPECT_GE(t.parkingData->parkingPlaceCount.size(), 4u);
  EXPECT_GE(t.firstCashRegisterData->cashierCount.size(), 2u);
}

// Stage 3 sends one car into each new bay while the earlier bays may all be taken.
TEST_F(TutorialContentTest, TheLotHasABayForEveryCarTheLastUpgradeSends) {
  const Tutorial& t = tutorial();
  const auto& places = t.parkingData->parkingPlaceCount;
  EXPECT_GE(t.newParkingPlaces.size(), 2u);
  EXPECT_GE(places[3].value - places[0].value, static_cast<int>(t.newParkingPlaces.size()));
  EXPECT_GE(static_cast<int>(t.parking->parkingPlaces.size()), places[3].value);
  for (std::size_t i = 0; i < t.newParkingPlaces.size(); ++i)
    EXPECT_EQ(t.newParkingPlaces[i].Get(),
              &t.parking->parkingPlaces[places[0].value + i]->gameObject());
}

// The routine points at row 0's third child: each stage's upgrade must be on top and that child
// its buy button.
TEST_F(TutorialContentTest, PanelRowZeroIsTheUpgradeEachStagePointsAt) {
  const Tutorial& t = tutorial();
  const GameData& data = *GameData::Default;
  struct Owner {
    const char* what;
    ILoadPlace* owner;
    std::shared_ptr<const platform::Sprite> top;
  };
  for (const Owner& o :
       {Owner{"food stand", t.firstFoodRegister.Get(), data.itemPriceUpgradeSprite},
        Owner{"cash register", t.firstCashRegister.Get(), data.cashierCountUpgradeSprite},
        Owner{"parking lot", t.parking.Get(), data.parkingPlaceCountUpgradeSprite}}) {
    SCOPED_TRACE(o.what);
    const auto rows = OpenPanel(*o.owner);
    ASSERT_FALSE(rows.empty());
    ASSERT_NE(rows[0], nullptr);
    EXPECT_EQ(rows[0]->sprite->sprite, o.top);
    ASSERT_GT(rows[0]->transform().childCount(), Tutorial::kRowButton);
    EXPECT_EQ(rows[0]
                  ->transform()
                  .GetChild(Tutorial::kRowButton)
                  .gameObject()
                  .GetComponent<platform::Button>(),
              rows[0]->button.Get());
    GameManager::Instance->HideUpgrades();
  }
}

// A market past its opening whose stored stage the tutorial waits on, so it lays no row itself.
class TutorialMoneyRowTest : public TutorialContentTest {
 protected:
  TutorialMoneyRowTest() : TutorialContentTest(TutorialLevel::Opened({{"Tutorial", 7}})) {}
};

// Each row, laid with what its step costs, puts exactly that on the floor.
TEST_F(TutorialMoneyRowTest, EveryMoneyRowIsWorthWhatItsStepCosts) {
  const Tutorial& t = tutorial();
  const auto& food = *t.firstFoodRegisterData;
  const auto& places = t.parkingData->parkingPlaceCount;
  struct Row {
    const char* what;
    const platform::PrefabOf<SplineMoney>* row;
    int cost;
  };
  for (const Row& r :
       {Row{"cash register", &t.cashRegisterSplineMoney, t.firstCashRegisterData->price},
        Row{"food stand", &t.foodRegisterSplineMoney, food.price},
        Row{"parking lot", &t.parkingSplineMoney, t.parkingData->price},
        Row{"item price", &t.foodRegisterUpgradeSplineMoney,
            food.itemPrice[0].price + food.itemPrice[1].price + food.itemPrice[2].price},
        Row{"cashier", &t.cashRegisterUpgradeSplineMoney,
            t.firstCashRegisterData->cashierCount[0].price},
        Row{"parking places", &t.parkingUpgradeSplineMoney,
            places[0].price + places[1].price + places[2].price}}) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(Laid(*r.row, r.cost), r.cost);
  }
}

}  // namespace
}  // namespace market
