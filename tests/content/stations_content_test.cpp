#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "content/market_art.h"
#include "content/market_level.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "customers/buyer.h"
#include "customers/queue.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/nav_agent.h"
#include "platform/navigation.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "player/player_controller.h"
#include "stations/buy_place.h"
#include "stations/cash_register.h"
#include "stations/cashier.h"
#include "stations/food_register.h"
#include "stations/load_place.h"
#include "stations/upgrade_panel.h"

namespace market {
namespace {

// The real level with `money` in a fresh store, or, for the pads on their own, in the store of a
// player past the tutorial who has bought the cash register.
class StationsContentTest : public ::testing::Test {
 protected:
  void Build(std::int32_t money, bool pastTutorial = true) {
    platform::Screen::SetSize(1080, 1920);
    platform::Prefs::SetInt("Money", money);
    if (pastTutorial) {
      platform::Prefs::SetInt("Tutorial", -1);
      platform::Prefs::SetInt("Cash Register", 1);
    }
    BuildMarketLevel(engine);
    engine.Step(1.0 / 60.0);
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
      engine.Step(1.0 / 60.0);
  }
  const std::vector<platform::Ref<Register>>& Stands() const {
    return GameManager::Instance->layout().registers;
  }
  Register* Stand(const std::string& name) const {
    for (const auto& stand : Stands())
      if (stand && stand->data->name == name) return stand.Get();
    return nullptr;
  }
  void PlayerAt(platform::Vec3 at) { PlayerController::Instance->transform().SetPosition(at); }

  platform::Engine engine;
};

TEST_F(StationsContentTest, StandsHaveTheirOwnAssetsAndUsableTables) {
  Build(0);
  ASSERT_EQ(Stands().size(), 5u);
  std::set<std::string> names;
  int tills = 0;
  for (const auto& stand : Stands()) {
    ASSERT_TRUE(stand);
    const RegisterData& data = *stand->data;
    SCOPED_TRACE(data.name);
    names.insert(data.name);
    const bool till = dynamic_cast<CashRegister*>(stand.Get()) != nullptr;
    tills += till;
    EXPECT_GT(data.price, 0);
    EXPECT_FALSE(data.servicedTime.empty());
    EXPECT_EQ(data.itemPrice.empty(), till);
    for (const auto& level : data.cashierCount) {
      EXPECT_LE(level.value, Register::kMaxPositions);
      EXPECT_LE(level.value, static_cast<int>(stand->cashierPos.size()));
    }
    EXPECT_TRUE(stand->queue.spline);
  }
  EXPECT_EQ(names.size(), 5u);
  EXPECT_EQ(tills, 1);
  EXPECT_GE(Stand("Burger Register")->data->itemPrice.size(), 4u);
  EXPECT_GE(Stand("Cash Register")->data->cashierCount.size(), 2u);
}

TEST_F(StationsContentTest, FreshMarketOpensWithTheTillAndTheFirstStandForSale) {
  Build(0, false);
  EXPECT_TRUE(GameManager::Instance->availableCashRegisters.empty());
  EXPECT_TRUE(GameManager::Instance->availableFoodRegisters.empty());
  EXPECT_TRUE(Stand("Cash Register")->buyPlace->gameObject().activeInHierarchy());
  EXPECT_TRUE(Stand("Burger Register")->buyPlace->gameObject().activeInHierarchy());
  EXPECT_FALSE(Stand("Hot Dog Register")->buyPlace->gameObject().activeInHierarchy());
  // Nothing of a stand shows but its buy place: no mats round a till not yet there.
  int shown = 0;
  engine.scene().ForEachObject([&shown](platform::GameObject& object) {
    shown += (object.name == "Serving Mat" || object.name == "Collect Mat") &&
             object.activeInHierarchy();
  });
  EXPECT_EQ(shown, 0);
}

TEST_F(StationsContentTest, StandingOnThePadsBuysTheStandAndOpensItsUpgrades) {
  Build(25);
  Register& burger = *Stand("Burger Register");
  PlayerAt(burger.buyPlace->transform().position());
  Run(3.0f);
  EXPECT_EQ(platform::Prefs::GetInt("Burger Register", 0), 1);
  EXPECT_EQ(GameData::GetPlayerMoney(), 5);
  EXPECT_TRUE(Stand("Hot Dog Register")->buyPlace->gameObject().activeInHierarchy());

  PlayerAt(burger.upgradePlace->transform().position());
  Run(2.0f);
  UpgradePanel& panel = *GameManager::Instance->upgradePanel;
  EXPECT_TRUE(panel.upgradeUI->activeSelf());
  EXPECT_EQ(GameManager::Instance->upgrades.size(), 3u);
}

TEST_F(StationsContentTest, PadBarsSinkInPlaceWhileStoodOn) {
  Build(0);
  struct Pad {
    const char* name;
    LoadPlace* pad;
  };
  Register& till = *Stand("Cash Register");
  Register& burger = *Stand("Burger Register");
  for (const Pad& p : {Pad{"buy place", burger.buyPlace.Get()},
                       Pad{"upgrade place", till.upgradePlace->GetComponent<LoadPlace>()}}) {
    SCOPED_TRACE(p.name);
    ASSERT_NE(p.pad, nullptr);
    const platform::Vec3 rest = p.pad->bar->transform().position();
    PlayerAt(p.pad->transform().position());
    Run(0.5f);
    const platform::Vec3 pressed = p.pad->bar->transform().position();
    EXPECT_NEAR(pressed.x, rest.x, 1e-3f);
    EXPECT_NEAR(pressed.z, rest.z, 1e-3f);
    EXPECT_LT(pressed.y, rest.y - 0.01f);
    EXPECT_GT(pressed.y, rest.y - 0.1f);  // pressed into the floor, not buried
    PlayerAt({0.0f, 0.0f, -2.0f});
    Run(0.5f);
  }
}

// The inside of the hall as its walls stand now: between the inner faces of the end walls, the
// front walls and the back walls.
struct Hall {
  float left, right, front, back;
  bool Holds(platform::Vec3 p, float radius) const {
    return p.x > left + radius && p.x < right - radius && p.z > front + radius &&
           p.z < back - radius;
  }
};

Hall HallNow() {
  Hall hall{-1e9f, 1e9f, -1e9f, 1e9f};
  for (const auto& wall : GameManager::Instance->layout().marketColliders) {
    const auto* box = wall ? wall->GetComponent<platform::BoxCollider>() : nullptr;
    if (!box) continue;
    const platform::Bounds b = box->bounds();
    const std::string& name = wall->name;
    if (name.starts_with("Left End")) hall.left = std::max(hall.left, b.max().x);
    if (name.starts_with("Right End")) hall.right = std::min(hall.right, b.min().x);
    if (name.starts_with("Front Wall")) hall.front = std::max(hall.front, b.max().z);
    if (name.starts_with("Back Wall")) hall.back = std::min(hall.back, b.min().z);
  }
  return hall;
}

// Whether the segment from `from` to `to` passes through a triangle of the object's mesh.
bool Blocks(const platform::GameObject& object, platform::Vec3 from, platform::Vec3 to) {
  const auto* renderer = object.GetComponent<platform::MeshRenderer>();
  if (!renderer || !renderer->mesh) return false;
  const platform::Mat4& toWorld = object.transform().localToWorldMatrix();
  const auto& mesh = *renderer->mesh;
  const auto at = [&](std::uint32_t i) {
    return platform::Vec3(toWorld * platform::Vec4(mesh.positions[i], 1.0f));
  };
  const platform::Vec3 d = to - from;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const platform::Vec3 a = at(mesh.indices[t]), e1 = at(mesh.indices[t + 1]) - a,
                         e2 = at(mesh.indices[t + 2]) - a;
    const platform::Vec3 p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-9f) continue;
    const platform::Vec3 s = from - a;
    const float u = glm::dot(s, p) / det;
    const platform::Vec3 q = glm::cross(s, e1);
    const float v = glm::dot(d, q) / det;
    const float along = glm::dot(e2, q) / det;
    if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f && along > 0.0f && along < 1.0f) return true;
  }
  return false;
}

// The till's serving mat lies on the hall's floor, off the back wall, where the player can stand
// on it, and the camera sees all of it over the desk: from the mat and from in front of the till.
TEST_F(StationsContentTest, TillServingMatLiesOnTheFloorInFullViewOverTheDesk) {
  Build(0);
  Register& till = *Stand("Cash Register");
  ASSERT_TRUE(till.cass);
  platform::Transform* mat = till.cass->transform().Find("Serving Mat");
  ASSERT_TRUE(mat);
  const Hall hall = HallNow();
  const platform::Mat4& toWorld = mat->localToWorldMatrix();
  int offTheFloor = 0;
  for (const platform::Vec3& vertex :
       mat->gameObject().GetComponent<platform::MeshRenderer>()->mesh->positions)
    offTheFloor += !hall.Holds(platform::Vec3(toWorld * platform::Vec4(vertex, 1)), 0.0f);
  EXPECT_EQ(offTheFloor, 0) << "corners of the mat in a wall";

  const struct {
    const char* where;
    platform::Vec3 player;
  } views[] = {{"on the mat", mat->position()},
               {"in front of the till", till.transform().TransformPoint({0.0f, 0.0f, -2.5f})}};
  for (const auto& view : views) {
    SCOPED_TRACE(view.where);
    PlayerAt(view.player);
    Run(3.0f);
    EXPECT_LT(platform::HorizontalDistance(PlayerController::Instance->transform().position(),
                                           view.player),
              0.1f);
    // Nothing of the desk or the sign on it stands between the camera and any corner of the mat.
    const platform::Vec3 eye = platform::Camera::main()->transform().position();
    int hidden = 0;
    for (const platform::Vec3& vertex :
         mat->gameObject().GetComponent<platform::MeshRenderer>()->mesh->positions)
      hidden += Blocks(*till.cass, eye, platform::Vec3(toWorld * platform::Vec4(vertex, 1)));
    EXPECT_EQ(hidden, 0) << "corners of the mat behind the desk";
  }
}

// Nothing of a stand, its awning, its sign or the till's own sign, stands between the camera and
// the heads and chests of its cashiers, seen from in front of the stand and from the middle of the
// hall.
TEST_F(StationsContentTest, StandsLeaveTheirCashiersHeadsInView) {
  const std::vector<std::string> names = {"Burger Register", "Hot Dog Register", "Pizza Register",
                                          "Ice Cream Register", "Cash Register"};
  for (const std::string& name : names) {
    platform::Prefs::SetInt(name, 1);
    platform::Prefs::SetInt(name + " Cashier Count Lvl", 2);
  }
  Build(0);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Register* stand = Stand(name);
    ASSERT_TRUE(stand && stand->cass);
    std::vector<const platform::GameObject*> parts = {stand->cass.Get()};
    if (const platform::Transform* sign = stand->cass->transform().Find("Sign"))
      parts.push_back(&sign->gameObject());
    for (const platform::Vec3 from : {stand->transform().TransformPoint({0.0f, 0.0f, -3.0f}),
                                      platform::Vec3(0.0f, 0.0f, 5.0f)}) {
      PlayerAt(from);
      Run(3.0f);
      const platform::Vec3 eye = platform::Camera::main()->transform().position();
      int heads = 0;
      for (const Cashier* cashier : engine.scene().FindObjectsOfType<Cashier>()) {
        if (cashier->register_.Get() != stand) continue;
        ++heads;
        // The head, and the chest a sign in front of it would make a racket in the cashier's hand.
        for (const auto& [where, local] : {std::pair{"head", art::kHeadCentre},
                                           std::pair{"chest", platform::Vec3(0.0f, 1.15f, 0.0f)}})
          for (const platform::GameObject* part : parts)
            EXPECT_FALSE(Blocks(*part, eye, cashier->transform().TransformPoint(local)))
                << "cashier " << cashier->order << "'s " << where << " behind the " << part->name
                << ", seen from (" << from.x << ", " << from.z << ")";
      }
      EXPECT_EQ(heads, stand->CashierCount());
    }
  }
}

// Every stand is checked at the moment its queue opens, with the walls where its purchase leaves
// them: each place a buyer can stand at lies inside the hall, off the walls and the counters.
TEST(StandQueuesTest, EveryLineStaysOnTheHallFloor) {
  const std::vector<std::string> buyingOrder = {"Burger Register", "Hot Dog Register",
                                                "Pizza Register", "Ice Cream Register"};
  for (std::size_t bought = 0; bought <= buyingOrder.size(); ++bought) {
    platform::Engine engine;
    platform::Screen::SetSize(1080, 1920);
    // The till widens nothing, so it is checked with the hall at its narrowest.
    platform::Prefs::SetInt("Cash Register", 1);
    for (std::size_t i = 0; i < bought; ++i)
      platform::Prefs::SetInt(buyingOrder[i], 1);
    BuildMarketLevel(engine);
    for (int frame = 0; frame < 60; ++frame)
      engine.Step(1.0 / 60.0);
    const Hall hall = HallNow();
    Buyer& probe = GameManager::Instance->layout().buyer.Instantiate();
    const float radius = probe.gameObject().GetComponent<platform::NavMeshAgent>()->radius;
    auto& navigation = platform::Navigation::Current();
    for (const auto& stand : GameManager::Instance->layout().registers) {
      const std::string& name = stand->data->name;
      const bool newest = bought == 0 ? name == "Cash Register" : name == buyingOrder[bought - 1];
      if (!newest) continue;
      SCOPED_TRACE(name);
      const Queue& queue = stand->queue;
      ASSERT_GT(queue.length, 0.0f) << "the queue opened";
      // Every centimetre or so of the line, out to the far end where surplus buyers gather.
      for (int step = 0; step <= 1000; ++step) {
        const platform::Vec3 spot = queue.spline->EvaluatePosition(step / 1000.0f);
        ASSERT_TRUE(hall.Holds(spot, radius) && navigation.IsWalkable(spot, radius))
            << "at (" << spot.x << ", " << spot.z << "), " << step / 10.0f << "% along";
      }
    }
  }
}

}  // namespace
}  // namespace market
