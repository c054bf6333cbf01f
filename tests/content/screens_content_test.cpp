#include <gtest/gtest.h>

#include <string>

#include "content/market_level.h"
#include "core/game_manager.h"
#include "persistence/stored_keys.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/transform.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"
#include "screens/level_manager.h"
#include "screens/level_title.h"
#include "screens/ui_manager.h"

namespace market {
namespace {

using platform::Prefs;
using platform::Vec2;

// The real level with its screens, started on a store holding `stored`.
class MarketScreensTest : public ::testing::Test {
 protected:
  void Launch(const platform::PrefsValues& stored = {}) {
    platform::Screen::SetSize(1080, 1920);
    for (const auto& [key, value] : stored)
      Prefs::SetInt(key, value);
    BuildMarketLevel(engine);
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
      engine.Step(1.0 / 60.0);
  }
  // A finger down and up again on the object's spot of the screen.
  void Tap(const char* name) {
    platform::GameObject* object = engine.scene().Find(name);
    ASSERT_NE(object, nullptr) << name;
    const platform::Vec3 at = object->transform().position();
    platform::Input& input = platform::Input::Current();
    input.PointerDown({at.x, at.y});
    Run(1.0f / 60.0f);
    input.PointerUp({at.x, at.y});
    Run(1.0f / 60.0f);
  }
  void Drag(Vec2 from, Vec2 pull, float seconds) {
    platform::Input& input = platform::Input::Current();
    input.PointerDown(from);
    Run(1.0f / 60.0f);
    input.PointerMove(from + pull);
    Run(seconds);
    input.PointerUp(from + pull);
    Run(1.0f / 60.0f);
  }
  bool StartShown() const { return UIManager::Default->_startPanel->gameObject().activeSelf(); }
  platform::Vec3 Player() const { return PlayerController::Instance->transform().position(); }
  platform::GameObject* Dressing() const {
    const auto& children = LevelManager::Default->transform().children();
    return children.size() == 1 ? &children.front()->gameObject() : nullptr;
  }

  platform::Engine engine;
};

// The tutorial begins half a second in, and nothing may cover it.
TEST_F(MarketScreensTest, FirstTimeTitleIsGoneBeforeTheTutorialBegins) {
  Launch();
  Run(0.1f);
  EXPECT_TRUE(StartShown());
  Run(0.4f);
  EXPECT_FALSE(StartShown());
  EXPECT_EQ(UIManager::Default->CurentState(), UIState::Process);
}

TEST_F(MarketScreensTest, ReturningPlayersFirstTouchDismissesTheTitleAndWalks) {
  Launch({{keys::kTutorial, -1}});
  Run(1.0f);
  ASSERT_TRUE(StartShown()) << "a returning player sees the title a little longer";
  const platform::Vec3 before = Player();
  Drag({540.0f, 700.0f}, {0.0f, 300.0f}, 0.5f);
  EXPECT_GT(Player().z, before.z + 1.0f) << "the touch that dismissed the title also walked";
  EXPECT_EQ(UIManager::Default->CurentState(), UIState::Process);
  Run(0.3f);
  EXPECT_FALSE(StartShown());
}

// The play button takes no touch of its own (the title lets every touch through to the game): the
// title's first-touch rule presses it.
TEST_F(MarketScreensTest, TappingPlayStartsTheLevel) {
  Launch({{keys::kTutorial, -1}});
  Run(0.2f);
  Tap("Play Button");
  EXPECT_EQ(UIManager::Default->CurentState(), UIState::Process);
}

TEST(MarketTitleTest, TitleNamesTheLevelBeingPlayed) {
  struct Case {
    std::int32_t completed;
    const char* title;
  };
  for (const Case c : {Case{0, "DAY 1 AT THE MARKET"}, Case{2, "DAY 3 AT THE MARKET"}}) {
    platform::Engine engine;
    platform::Screen::SetSize(1080, 1920);
    if (c.completed) Prefs::SetInt(keys::kCurrentLevelCount, c.completed);
    BuildMarketLevel(engine);
    engine.Step(1.0 / 60.0);
    const auto* title = engine.scene().Find("Level Title")->GetComponent<platform::Text>();
    EXPECT_EQ(title->text(), c.title);
  }
}

// A won level's next button, pressed with a finger: the land round the market is built again
// behind the closing hole, the store keeps everything, and the market plays on.
TEST_F(MarketScreensTest, NextLevelRebuildsTheDressingAndLosesNothing) {
  Launch({{keys::kMoney, 120}, {keys::kTutorial, -1}});
  Run(0.2f);
  UIManager::Default->SetCurentState(UIState::Win);
  Run(0.4f);
  const platform::PrefsValues before = Prefs::All();
  platform::Ref<platform::GameObject> dressing(Dressing());
  ASSERT_TRUE(dressing);

  Tap("Next Button");
  Run(1.1f);
  EXPECT_FALSE(dressing) << "the old dressing is gone";
  ASSERT_NE(Dressing(), nullptr);
  EXPECT_EQ(Dressing()->name, "Market Dressing");
  EXPECT_EQ(UIManager::Default->CurentState(), UIState::Process);
  platform::PrefsValues after = Prefs::All();
  EXPECT_EQ(after[keys::kCurrentLevelCount], 1);
  after.erase(keys::kCurrentLevelCount);
  EXPECT_EQ(after, before);

  ASSERT_TRUE(GameManager::Instance);
  const platform::Vec3 at = Player();
  Drag({540.0f, 700.0f}, {300.0f, 0.0f}, 0.5f);
  EXPECT_GT(Player().x, at.x + 1.0f) << "the market plays on";
}

}  // namespace
}  // namespace market
