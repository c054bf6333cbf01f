#include <gtest/gtest.h>

#include "app/lib/headless_runtime.h"
#include "content/market_level.h"
#include "core/game_manager.h"
#include "customers/buyer.h"
#include "customers/car.h"
#include "customers/parking.h"
#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "platform/skinned_mesh_renderer.h"
#include "player/player_controller.h"
#include "player/stick_controller.h"
#include "tests/support/temp_folder.h"

namespace market {
namespace {

using platform::Vec2;
using platform::Vec3;

// The real level, driven by the pointer the way a player's thumb would. The player has been
// through the tutorial, whose camera tours would hold the stick.
class MarketLevelTest : public ::testing::Test {
 protected:
  MarketLevelTest() {
    platform::Screen::SetSize(1080, 1920);
    platform::Prefs::SetInt("Tutorial", -1);
    BuildMarketLevel(engine);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine.Step(1.0 / 60.0);
  }
  // Presses at `from` (the lower middle of the screen unless told) and pulls the finger `pull`
  // pixels away.
  void Drag(Vec2 pull, int frames, Vec2 from = {540.0f, 700.0f}) {
    platform::Input& input = platform::Input::Current();
    input.PointerDown(from);
    Frames(1);
    input.PointerMove(from + pull);
    Frames(frames);
    input.PointerUp(from + pull);
    Frames(1);
  }
  Vec3 player() { return PlayerController::Instance->transform().position(); }

  platform::Engine engine;
};

TEST_F(MarketLevelTest, DragWalksThePlayerThroughTheDoorAndTheWallsClear) {
  const Vec3 start = player();
  platform::Ref<platform::GameObject> hint = StickController::Instance->tutorial;
  ASSERT_TRUE(hint);
  auto walls = GameManager::Instance->layout().transparentMaterials.front();
  Frames(2);
  EXPECT_EQ(walls->GetFloat("_Transparent"), 1.0f) << "outside, the front walls are solid";

  Drag({0.0f, 300.0f}, 90);
  EXPECT_FALSE(hint) << "the first press removes the hint";
  EXPECT_GT(player().z, start.z + 6.0f) << "walked in through the door";
  EXPECT_LT(player().z, 10.0f) << "and stopped by the back wall at the latest";
  EXPECT_EQ(walls->GetFloat("_Transparent"), 0.0f);
  EXPECT_EQ(PlayerController::Instance->state, PlayerController::State::Idle);
  auto* dust = PlayerController::Instance->stepParticles.Get();
  ASSERT_NE(dust, nullptr);
  EXPECT_TRUE(dust->isPlaying()) << "footsteps raise dust";
}

TEST_F(MarketLevelTest, FrontWallBlocksBesideTheDoor) {
  Drag({300.0f, 0.0f}, 30);  // step right, away from the door
  const float x = player().x;
  ASSERT_GT(x, 2.0f);
  Drag({0.0f, 300.0f}, 90);
  EXPECT_LT(player().z, 2.0f) << "the wall is solid";
  EXPECT_NEAR(player().x, x, 0.05f);
}

TEST_F(MarketLevelTest, PressAnywhereOnTheScreenStartsADrag) {
  const Vec2 presses[] = {{540.0f, 420.0f},   // on the hint, while it is still shown
                          {540.0f, 1810.0f},  // on the money counter
                          {410.0f, 1810.0f},  // on its coin
                          {20.0f, 20.0f}};
  for (const Vec2 press : presses) {
    SCOPED_TRACE(::testing::Message() << press.x << ", " << press.y);
    const Vec3 before = player();
    Drag({-300.0f, 0.0f}, 12, press);
    EXPECT_LT(player().x, before.x - 0.5f);
  }
}

TEST_F(MarketLevelTest, MusicLoopsFromTheStart) {
  Frames(10);
  int music = 0;
  for (auto* source : engine.scene().FindObjectsOfType<platform::AudioSource>())
    music += source->loop && source->isPlaying() ? 1 : 0;
  EXPECT_EQ(music, 1);
}

// What a balancing bot or a bug report does: a scripted drag on the headless game, read back from
// the dump. A fresh start: the drag begins once the tutorial's first camera tour has let go of the
// stick.
// A car model's meshes and the buyers' clothes are made when the first car comes, not with the
// level: every later car of the model and every later buyer shows the same ones.
TEST_F(MarketLevelTest, LaterCarsAndBuyersShowTheMeshesTheFirstOnesMade) {
  const auto shown = [](platform::Component& root) -> const platform::Mesh* {
    platform::Transform* body = root.transform().Find("Body");
    if (!body) return nullptr;
    if (auto* mesh = body->gameObject().GetComponent<platform::MeshRenderer>())
      return mesh->mesh.get();
    auto* skin = body->gameObject().GetComponent<platform::SkinnedMeshRenderer>();
    return skin ? skin->sharedMesh.get() : nullptr;
  };
  const auto& car = GameManager::Instance->parking->cars.front();
  const auto& buyer = GameManager::Instance->layout().buyer;
  for (platform::Component* first : {static_cast<platform::Component*>(&car.Instantiate()),
                                     static_cast<platform::Component*>(&buyer.Instantiate())}) {
    const platform::Mesh* mesh = shown(*first);
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(mesh->triangleCount(), 0);
    EXPECT_EQ(mesh->Validate(), "");
  }
  EXPECT_EQ(shown(car.Instantiate()), shown(car.Instantiate()));
  EXPECT_EQ(shown(buyer.Instantiate()), shown(buyer.Instantiate()));
}

TEST(MarketHeadlessTest, ScriptedDragMovesThePlayerInTheDump) {
  using T = platform::PointerEventType;
  platform::testing::TempFolder folder;
  Options options;
  options.headless = true;
  options.dataDir = folder.path();
  options.seed = 3;
  options.seconds = 6.0;
  HeadlessRuntime runtime(options, {{3.5, {T::Down, {540, 700}, -1}},
                                    {3.6, {T::Move, {640, 700}, -1}},
                                    {5.0, {T::Up, {640, 700}, -1}}});
  runtime.Run();
  const nlohmann::json dump = runtime.Dump();
  const nlohmann::json* player = nullptr;
  for (const nlohmann::json& o : dump["objects"])
    if (o["path"] == "Player") player = &o;
  ASSERT_NE(player, nullptr);
  EXPECT_GT((*player)["position"][0].get<double>(), 5.0) << "walked right for 1.4 s";
  EXPECT_NEAR((*player)["position"][2].get<double>(), -2.0, 1e-3);
  // Facing right: a quarter turn about y.
  EXPECT_NEAR((*player)["rotation"][1].get<double>(), std::sqrt(0.5), 1e-3);
}

}  // namespace
}  // namespace market
