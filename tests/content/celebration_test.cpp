/*
 * Checks that a purchase throws confetti and plays a fanfare, that an upgrade also bounces the
 * stand's counter, and that loading saved progress sets off neither confetti nor fanfare. Each
 * test stores its progress in the prefs, builds the level from them, then steps the engine at
 * sixty frames a second and inspects the scene. Purchases come from standing the player on the
 * stand's place, upgrades from invoking a row's button in the panel that opens there.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/celebration.h"
#include "content/market_level.h"
#include "core/game_manager.h"
#include "persistence/stored_keys.h"
#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/particle_system.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/ui/button.h"
#include "player/player_controller.h"
#include "stations/buy_place.h"
#include "stations/register.h"
#include "stations/upgrade_element_ui.h"

namespace market {
namespace {

// The real market, played past its tutorial, with money to spend.
class CelebrationTest : public ::testing::Test {
 protected:
  // The prefs must be set before the level is built, so a test that needs further ones sets them
  // before calling this.
  void Build(std::initializer_list<const char*> bought = {}) {
    platform::Screen::SetSize(1080, 1920);
    platform::Prefs::SetInt(keys::kTutorial, -1);
    platform::Prefs::SetInt(keys::kMoney, 5000);
    for (const char* name : bought)
      platform::Prefs::SetInt(keys::Bought(name), 1);
    BuildMarketLevel(engine);
    Run(0.5f);
  }
  void Run(float seconds) {
    // The cast drops any part of a frame: 0.3 s gives 18 steps, and less than a sixtieth gives
    // none.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
      engine.Step(1.0 / 60.0);
  }
  Register& Stand(const std::string& name) {
    for (const auto& stand : GameManager::Instance->layout().registers)
      if (stand && stand->data->name == name) return *stand;
    // ASSERT macros need a void function, so a missing stand is reported by throwing.
    throw std::runtime_error("no stand " + name);
  }
  void PlayerAt(platform::Vec3 at) { PlayerController::Instance->transform().SetPosition(at); }
  int ConfettiFlying() {
    int pieces = 0;
    for (auto* paper : engine.scene().FindObjectsOfType<platform::ParticleSystem>())
      if (paper->gameObject().name == "Paper") pieces += paper->particleCount();
    return pieces;
  }
  int FanfaresPlaying() {
    int playing = 0;
    for (auto* source : engine.scene().FindObjectsOfType<platform::AudioSource>())
      playing += source->isPlaying() && source->clip && source->clip->name() == "Fanfare";
    return playing;
  }

  platform::Engine engine;
};

TEST_F(CelebrationTest, AMarketLoadedWithItsProgressCelebratesNothing) {
  platform::Prefs::SetInt(keys::ItemPriceLvl("Burger Register"), 2);
  platform::Prefs::SetInt(keys::kParkingPlaceCountLvl, 3);
  Build({"Cash Register", "Burger Register", "Parking Lot"});
  Run(1.0f);
  EXPECT_EQ(ConfettiFlying(), 0);
  EXPECT_EQ(FanfaresPlaying(), 0);
}

TEST_F(CelebrationTest, BuyingAStandThrowsConfettiOverItAndPlaysTheFanfare) {
  Build({"Cash Register"});
  Register& burger = Stand("Burger Register");
  PlayerAt(burger.buyPlace->transform().position());
  // The player stays put until the purchase is stored, for at most 300 frames or five seconds.
  // Stopping on that frame makes the 0.3 s below count from the purchase.
  for (int frame = 0; frame < 300 && !platform::Prefs::GetInt(keys::Bought("Burger Register"));
       ++frame)
    Run(1.0f / 60.0f);
  ASSERT_EQ(platform::Prefs::GetInt(keys::Bought("Burger Register")), 1);
  Run(0.3f);
  EXPECT_GT(ConfettiFlying(), 20);
  EXPECT_EQ(FanfaresPlaying(), 1);
  Run(2.0f);
  EXPECT_EQ(engine.scene().Find("Confetti"), nullptr) << "the burst removes itself";
}

TEST_F(CelebrationTest, EveryUpgradeBouncesTheStandOnce) {
  Build({"Cash Register", "Burger Register"});
  Register& burger = Stand("Burger Register");
  PlayerAt(burger.upgradePlace->transform().position());
  Run(2.0f);
  const auto& rows = GameManager::Instance->upgrades;
  ASSERT_FALSE(rows.empty()) << "the panel opened";
  platform::Transform& counter = burger.cass->transform();
  // Two upgrades in quick succession: each celebrates, and the bounces never stack.
  for (int tap = 0; tap < 2; ++tap) {
    SCOPED_TRACE(tap);
    ASSERT_TRUE(rows.front());
    rows.front()->button->onClick.Invoke();
    Run(1.0f / 60.0f * 4);
    EXPECT_GT(counter.localScale().x, 1.0f) << "swelling";
    // The second tap comes four frames after the first, while the counter is still swollen; a
    // bounce that scaled up from there rather than from 1 could pass this limit.
    EXPECT_LE(counter.localScale().x, Celebration::kBounceScale + 1e-4f);
    EXPECT_GT(ConfettiFlying(), 0);
  }
  Run(1.0f);
  EXPECT_FLOAT_EQ(counter.localScale().x, 1.0f) << "back at rest";
}

}  // namespace
}  // namespace market
