/*
 * Runs the start-up component inside a real engine and checks what it leaves behind. Probe holders
 * and probe singletons append their names to one shared journal, so the journal's content gives
 * the order of the Init calls. The level clock is followed from outside, through analytics events,
 * log lines and the stored level number, while the tests step frames of a sixtieth of a second and
 * change the time scale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scriptable_initializer.h"
#include "core/singleton.h"
#include "persistence/stored_keys.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace market {
namespace {

using Journal = std::vector<std::string>;

class ProbeHolder : public DataHolder {
 public:
  ProbeHolder(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Init() override { journal_.push_back(name_); }

 private:
  // The fixture declares its journal after the engine, so the journal is destroyed first; a probe
  // must not write to it during teardown.
  Journal& journal_;
  std::string name_;
};

class ProbeSingleton : public platform::Component, public ISingleton {
 public:
  ProbeSingleton(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Init() override { journal_.push_back(name_); }

 private:
  Journal& journal_;
  std::string name_;
};

// Looks like a singleton's neighbour in the list, but is a plain component.
class PlainLabel : public platform::Component {};

class StartUpTest : public ::testing::Test {
 protected:
  platform::Engine engine;
  platform::Scene& scene = engine.scene();
  Journal journal;

  ScriptableInitializer& BuildStartUp() {
    // The lists are filled only after AddComponent, while this scope is open. It closes on return,
    // and callers read the journal without stepping a frame, so start-up must have run by then.
    platform::Scene::Construction build(scene);
    auto& a = scene.Create("a").AddComponent<ProbeSingleton>(journal, "camera");
    auto& plain = scene.Create("label").AddComponent<PlainLabel>();
    auto& b = scene.Create("b").AddComponent<ProbeSingleton>(journal, "player");
    auto& start = scene.Create("start-up").AddComponent<ScriptableInitializer>();
    start.dataHolders = {std::make_shared<ProbeHolder>(journal, "data"),
                         std::make_shared<ProbeHolder>(journal, "sound")};
    // The empty reference and the plain component sit before the last probe, so stopping at either
    // one would lose "player" from the journal.
    start.singletons = {platform::Ref<platform::Component>(a), platform::Ref<platform::Component>(),
                        platform::Ref<platform::Component>(plain),
                        platform::Ref<platform::Component>(b)};
    return start;
  }

  const std::vector<nlohmann::json>& events() { return engine.Get<platform::Analytics>().events(); }
  void RunRealSeconds(double seconds) {
    // Adding a half rounds to the nearest frame, since the cast truncates: 2.9 s gives 174 steps
    // even if the product falls just under.
    for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i)
      engine.Step(1.0 / 60.0);
  }
};

TEST_F(StartUpTest, HoldersThenSingletonsInListOrderSkippingOthers) {
  engine.time().SetDisplayRefreshRate(90);
  BuildStartUp();
  EXPECT_EQ(journal, (Journal{"data", "sound", "camera", "player"}));
  EXPECT_EQ(engine.time().targetFrameRate(), 90);
}

TEST_F(StartUpTest, FirstLevelStartsAfterThreeSecondsOfGameTime) {
  engine.time().SetTimeScale(0.0f);
  BuildStartUp();
  RunRealSeconds(10.0);
  EXPECT_TRUE(events().empty()) << "paused game time holds the first level back";

  engine.time().SetTimeScale(1.0f);
  RunRealSeconds(2.9);
  EXPECT_TRUE(events().empty());
  // The 174 and 9 frames make 3.05 s of game time; the ten paused seconds added nothing.
  RunRealSeconds(0.15);
  ASSERT_EQ(events().size(), 1u);
  const nlohmann::json& start = events()[0];
  EXPECT_EQ(start["event"], "levelStart");
  EXPECT_EQ(start["levelId"], "1");
  EXPECT_EQ(start["measureFps"], true);
  EXPECT_EQ(start["skin"], "");
  EXPECT_EQ(start["gameType"], "");
  EXPECT_EQ(platform::Log::Lines().back(), "Lvl 1 start");
}

TEST_F(StartUpTest, LevelsTurnOverEverySixtyRealSecondsWhilePaused) {
  BuildStartUp();
  RunRealSeconds(3.05);
  ASSERT_EQ(events().size(), 1u);
  // Level 1 has already run for about 0.05 s, so the waits below reach 59.95 s and then 60.15 s,
  // either side of the turnover.
  engine.time().SetTimeScale(0.0f);

  RunRealSeconds(59.9);
  EXPECT_EQ(events().size(), 1u);
  RunRealSeconds(0.2);
  ASSERT_EQ(events().size(), 3u) << "the finish and the next start come together";
  const nlohmann::json& finish = events()[1];
  EXPECT_EQ(finish["event"], "levelFinish");
  EXPECT_EQ(finish["levelId"], "1");
  EXPECT_EQ(finish["result"], "Win");
  EXPECT_EQ(finish["reason"], "");
  EXPECT_EQ(finish["enemy"], "");
  EXPECT_EQ(finish["gameType"], "");
  EXPECT_TRUE(!finish.contains("zoneTiming") || finish["zoneTiming"].is_null());
  EXPECT_EQ(events()[2]["levelId"], "2");
  EXPECT_EQ(platform::Prefs::GetInt(keys::kCurLvl), 2);

  const auto& log = platform::Log::Lines();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "Lvl 1 end");
  EXPECT_EQ(log.back(), "Lvl 2 start");
}

TEST_F(StartUpTest, StoredLevelCarriesOverAndTheLargestDoesNotWrap) {
  for (int stored : {7, std::numeric_limits<std::int32_t>::max()}) {
    SCOPED_TRACE(stored);
    platform::Engine run;
    platform::Prefs::SetInt(keys::kCurLvl, stored);
    {
      platform::Scene::Construction build(run.scene());
      run.scene().Create("start-up").AddComponent<ScriptableInitializer>();
    }
    // 64 s covers the 3 s delay and one 60 s level, which gives start, finish and start; the next
    // turnover would come at about 123 s.
    for (int i = 0; i < 64 * 60; ++i)
      run.Step(1.0 / 60.0);
    const auto& sent = run.Get<platform::Analytics>().events();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0]["levelId"], std::to_string(stored));
    // A level wrapped past the largest int would be negative and fail here, while staying at the
    // maximum passes.
    EXPECT_GE(platform::Prefs::GetInt(keys::kCurLvl), stored);
  }
}

}  // namespace
}  // namespace market
