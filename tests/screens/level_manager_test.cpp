/*
 * Checks which level the manager shows under its own transform, and what it leaves in the stored
 * preferences, while levels are advanced, restarted or picked by index. Build writes the stored
 * numbers first and then creates the manager inside a construction scope, so the first level is
 * chosen from those numbers. The tests call the manager directly and compare the names of its
 * children, the stored keys, the global skybox and the log. Outside editor mode the stored count
 * of finished levels picks the level; the stored last index does not.
 */
#include "screens/level_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "persistence/stored_keys.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/render_settings.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace market {
namespace {

using platform::Prefs;

// A manager over `count` levels named "Level 0", "Level 1"...; level 1 brings a sky of its own.
class LevelManagerTest : public ::testing::Test {
 protected:
  // The stored values have to be in place before the construction scope closes, because the
  // manager picks its first level during start-up and no frame is run here. The scope stays open
  // until the list is filled; otherwise start-up would find no levels. A completed of 0 and a
  // negative lastIndex leave their keys unwritten, while a negative completed is written.
  void Build(int count, std::int32_t completed = 0, std::int32_t lastIndex = -1) {
    // A fixed seed makes the draws past the end of the list repeatable.
    platform::Random::Seed(11);
    if (completed) Prefs::SetInt(keys::kCurrentLevelCount, completed);
    if (lastIndex >= 0) Prefs::SetInt(keys::kLastLevelIndex, lastIndex);
    platform::Scene::Construction build(engine.scene());
    auto& object = engine.scene().Create("Level Manager");
    manager = &object.AddComponent<LevelManager>();
    for (int i = 0; i < count; ++i) {
      manager->Levels.push_back(
          {.LevelPrefab = platform::Prefab("Level " + std::to_string(i), [](auto&) {}),
           .SkyboxMaterial = i == 1 ? sky : nullptr});
    }
  }
  // The names of the manager's children: the level it shows.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (platform::Transform* child : manager->transform().children())
      names.push_back(child->gameObject().name);
    return names;
  }
  // Anything but exactly one child becomes text such as "(2 levels)", so a leftover copy or an
  // empty manager fails the comparison with a readable message.
  std::string Showing() const {
    const auto shown = Shown();
    return shown.size() == 1 ? shown.front() : "(" + std::to_string(shown.size()) + " levels)";
  }

  platform::Engine engine;
  std::shared_ptr<platform::Material> sky =
      std::make_shared<platform::Material>("Level Sky", platform::ShaderKind::Sky);
  LevelManager* manager = nullptr;
};

TEST_F(LevelManagerTest, PlaysTheListInOrderThenDrawsAnyOtherLevel) {
  Build(3);
  EXPECT_EQ(Showing(), "Level 0");
  // The manager's number is one above the stored count: 1 with nothing stored, and 23 at the end,
  // when 22 is stored.
  EXPECT_EQ(manager->CurrentLevelCount(), 1);
  manager->NextLevel();
  EXPECT_EQ(Showing(), "Level 1");
  manager->NextLevel();
  EXPECT_EQ(Showing(), "Level 2");
  EXPECT_EQ(Prefs::GetInt(keys::kCurrentLevelCount), 2);
  // Past the list: a random level, never the one just played.
  for (int i = 0; i < 20; ++i) {
    const std::int32_t before = manager->CurrentLevelIndex;
    manager->NextLevel();
    EXPECT_NE(manager->CurrentLevelIndex, before);
    EXPECT_EQ(Showing(), "Level " + std::to_string(manager->CurrentLevelIndex));
  }
  EXPECT_EQ(Prefs::GetInt(keys::kCurrentLevelCount), 22);
  EXPECT_EQ(manager->CurrentLevelCount(), 23);
}

TEST_F(LevelManagerTest, OneLevelListAlwaysShowsItsLevel) {
  // With 5 levels finished and one in the list, a draw has no other level to offer, so the rule
  // against repeating a level must give way.
  Build(1, 5);
  EXPECT_EQ(Showing(), "Level 0");
  manager->NextLevel();
  manager->PrevLevel();
  EXPECT_EQ(Showing(), "Level 0");
  EXPECT_EQ(manager->CurrentLevelIndex, 0);
}

// The count decides, not the index asked for: inside the list the level at the count is built
// again; past it, another level is drawn.
TEST_F(LevelManagerTest, PrevLevelDoesNotStepBack) {
  Build(3, 1);
  ASSERT_EQ(Showing(), "Level 1");
  manager->PrevLevel();
  EXPECT_EQ(Showing(), "Level 1");

  // 7 is past the list of 3, so PrevLevel draws at random here, and it leaves the count at 7.
  Prefs::SetInt(keys::kCurrentLevelCount, 7);
  for (int i = 0; i < 10; ++i) {
    const std::int32_t before = manager->CurrentLevelIndex;
    manager->PrevLevel();
    EXPECT_NE(manager->CurrentLevelIndex, before);
  }
  EXPECT_EQ(Prefs::GetInt(keys::kCurrentLevelCount), 7);
}

TEST_F(LevelManagerTest, RestartRebuildsTheSameLevelAndStoresNothing) {
  Build(3, 1);
  // The rebuilt level has the same name, so this reference to the old object is what tells a
  // rebuild from doing nothing.
  platform::Ref<platform::GameObject> old(manager->transform().GetChild(0).gameObject());
  Prefs::SetInt(keys::kCurrentLevelCount, 0);  // the counter is not asked
  manager->RestartLevel();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Level 1"}) << "the old copy is gone at once";
  EXPECT_FALSE(old);
  EXPECT_EQ(Prefs::GetInt(keys::kCurrentLevelCount), 0);
  EXPECT_FALSE(Prefs::HasKey(keys::kLastLevelIndex));
}

TEST_F(LevelManagerTest, StoredLastIndexDoesNotChooseTheLevel) {
  // Index 2 names a level that exists, but the finished count is 0, so level 0 is built.
  Build(3, 0, 2);
  EXPECT_EQ(Showing(), "Level 0");
}

TEST_F(LevelManagerTest, EmptiedEntryOnlyLogsAndKeepsTheLevelAndSky) {
  Build(3);
  manager->NextLevel();
  ASSERT_EQ(Showing(), "Level 1");
  ASSERT_EQ(platform::RenderSettings::Current().skybox, sky);
  // Level 1 had set this sky; taking it away shows whether the failed step below applies a sky
  // again.
  platform::RenderSettings::Current().skybox = nullptr;
  // Index 2 is where the next step leads from level 1, so the emptied entry must be noticed before
  // the level on show is removed.
  manager->ClearListAtIndex(2);
  platform::Log::Clear();
  manager->NextLevel();
  EXPECT_EQ(Showing(), "Level 1");
  EXPECT_EQ(manager->CurrentLevelIndex, 1);
  EXPECT_EQ(platform::RenderSettings::Current().skybox, nullptr);
  ASSERT_FALSE(platform::Log::Lines().empty());
  EXPECT_EQ(platform::Log::Lines().back(),
            "<color=red>There is no prefab attached!</color>");
}

TEST_F(LevelManagerTest, LevelWithoutASkyKeepsTheSkyBefore) {
  Build(3);
  manager->NextLevel();
  manager->NextLevel();
  EXPECT_EQ(Showing(), "Level 2");
  EXPECT_EQ(platform::RenderSettings::Current().skybox, sky);
}

TEST_F(LevelManagerTest, EditorModeTakesTheIndexWithinTheList) {
  Build(3);
  manager->editorMode = true;
  struct Case {
    std::int32_t asked;
    const char* shown;
  };
  // Indexes outside the list, 3 and -1, fall back to level 0 rather than to the nearest valid one,
  // which for 3 would be 2.
  for (const Case c :
       {Case{2, "Level 2"}, Case{1, "Level 1"}, Case{3, "Level 0"}, Case{-1, "Level 0"}}) {
    manager->SelectLevel(c.asked, true);
    EXPECT_EQ(Showing(), c.shown) << c.asked;
  }
  manager->NextLevel();
  EXPECT_FALSE(Prefs::HasKey(keys::kCurrentLevelCount)) << "editor runs count nothing";
}

TEST_F(LevelManagerTest, DamagedStoreNeitherCrashesNorWraps) {
  Build(3, -4);
  EXPECT_EQ(Showing(), "Level 0") << "a negative count counts as none";
  // Adding one to the largest 32-bit value would overflow, so the count has to stay where it is,
  // and the number one above it must not turn negative.
  Prefs::SetInt(keys::kCurrentLevelCount, std::numeric_limits<std::int32_t>::max());
  manager->NextLevel();
  EXPECT_EQ(Prefs::GetInt(keys::kCurrentLevelCount), std::numeric_limits<std::int32_t>::max());
  EXPECT_GT(manager->CurrentLevelCount(), 0);
}

TEST_F(LevelManagerTest, LastIndexIsStoredOnQuitAndWhenDestroyed) {
  // Two finished levels put index 2 on show, which quitting stores. The second half picks index 1,
  // so that the value written on destruction differs from the one already stored.
  Build(3, 2);
  platform::Application::Current().Quit();
  EXPECT_EQ(Prefs::GetInt(keys::kLastLevelIndex, -1), 2);
  manager->editorMode = true;
  manager->SelectLevel(1, true);
  engine.scene().Destroy(manager->gameObject());
  // A frame is run before the key is read. From here on manager points to a destroyed object and
  // must not be used.
  engine.Step(1.0 / 60.0);
  EXPECT_EQ(Prefs::GetInt(keys::kLastLevelIndex, -1), 1);
  platform::Application::Current().Quit();  // nobody listens any more
}

TEST_F(LevelManagerTest, EmptyListBuildsNothingAndSaysSo) {
  // Cleared before Build, because the start-up itself is what logs the empty list.
  platform::Log::Clear();
  Build(0);
  EXPECT_TRUE(Shown().empty());
  ASSERT_FALSE(platform::Log::Lines().empty());
  manager->NextLevel();
  manager->RestartLevel();
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace market
