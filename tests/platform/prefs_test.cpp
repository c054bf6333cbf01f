/*
 * Checks the preference store against a backend kept in memory: reads see writes at once, while
 * changes reach the backend in one commit per frame or at shutdown. The static calls act on the
 * store installed in the running engine, so a test installs one before using them. What the
 * backend has stored and counted lives in the fixture, outside the backend itself. A test can
 * therefore destroy the engine, start another on the same data and still read the commits.
 */
#include "platform/prefs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/log.h"

namespace platform {
namespace {

// Stores in memory, counts transactions and can be told to fail, like a full disk.
class CountingBackend : public PrefsBackend {
 public:
  // Kept apart from the backend because the store owns the backend and takes it down with itself.
  struct Shared {
    PrefsValues stored;
    std::vector<PrefsChanges> commits;  // successful ones
    int failures = 0;
    bool failing = false;
  };
  explicit CountingBackend(Shared& shared) : shared_(shared) {}

  PrefsValues LoadAll() override { return shared_.stored; }
  Status Commit(const PrefsChanges& changes) override {
    // A failing commit leaves the stored values as they were and only counts the attempt.
    if (shared_.failing) {
      ++shared_.failures;
      return Status::Failure("disk full");
    }
    // The changes are applied to a copy by the memory backend, so clearing and deleting follow its
    // rules here too; the result is then copied back.
    MemoryPrefsBackend apply(std::make_shared<PrefsValues>(shared_.stored));
    (void)apply.Commit(changes);
    shared_.stored = *apply.storage();
    shared_.commits.push_back(changes);
    return Status::Ok();
  }

 private:
  Shared& shared_;
};

class PrefsTest : public ::testing::Test {
 protected:
  // The log is shared by the whole program: old lines would spoil the counting of errors, and the
  // echo has to be turned on again for later tests.
  PrefsTest() {
    Log::SetEcho(false);
    Log::Clear();
  }
  ~PrefsTest() override { Log::SetEcho(true); }

  Prefs& Start() {
    engine = std::make_unique<Engine>();
    return engine->Install(
        std::make_unique<Prefs>(*engine, std::make_unique<CountingBackend>(backend)));
  }
  void Frame() { engine->Step(1.0 / 60.0); }

  // Declared before the engine so that it is destroyed after it; the flush at shutdown still
  // writes here.
  CountingBackend::Shared backend;
  std::unique_ptr<Engine> engine;
};

TEST_F(PrefsTest, ReadsSeeWritesBeforeAnyCommit) {
  Start();
  EXPECT_EQ(Prefs::GetInt("Money", 7), 7);
  EXPECT_FALSE(Prefs::HasKey("Money"));
  Prefs::SetInt("Money", 120);
  // Reads back its own uncommitted write: 120 + 5 gives 125 before a single frame has run.
  Prefs::SetInt("Money", Prefs::GetInt("Money") + 5);
  EXPECT_EQ(Prefs::GetInt("Money"), 125);
  EXPECT_TRUE(Prefs::HasKey("Money"));
  EXPECT_TRUE(backend.commits.empty());
  Prefs::DeleteKey("Money");
  EXPECT_EQ(Prefs::GetInt("Money", -1), -1);
}

TEST_F(PrefsTest, OneTransactionPerFrameThatChangedSomething) {
  Start();
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  Prefs::SetInt("a", 3);
  Frame();
  ASSERT_EQ(backend.commits.size(), 1u);
  // Three writes to two keys make two entries; the 1 first written to "a" never reaches the
  // backend.
  EXPECT_EQ(backend.commits[0].entries.size(), 2u);
  EXPECT_EQ(backend.commits[0].entries.at("a"), 3);

  Frame();                // nothing written
  Prefs::SetInt("b", 2);  // same value again
  Frame();
  EXPECT_EQ(backend.commits.size(), 1u);

  Prefs::DeleteKey("b");
  // Deleting a key that does not exist is no change, so the next commit has one entry: "b" with no
  // value, which stands for its removal.
  Prefs::DeleteKey("never-set");
  Frame();
  ASSERT_EQ(backend.commits.size(), 2u);
  EXPECT_EQ(backend.commits[1].entries.size(), 1u);
  EXPECT_EQ(backend.commits[1].entries.at("b"), std::nullopt);
  EXPECT_EQ(backend.stored, (PrefsValues{{"a", 3}}));
}

TEST_F(PrefsTest, DeleteAllThenWritesInTheSameFrameKeepOnlyTheNewWrites) {
  // Has to be filled before Start, so that the new store finds these values when it loads.
  backend.stored = {{"Money", 50}, {"Tutorial", -1}};
  Start();
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("Money"));
  EXPECT_TRUE(Prefs::All().empty());
  Prefs::SetInt("Tutorial", 1);
  Frame();
  ASSERT_EQ(backend.commits.size(), 1u);
  // The clearing travels in the same commit as the new entries and must be applied before them, or
  // "Tutorial" would be wiped as well.
  EXPECT_TRUE(backend.commits[0].clearAll);
  EXPECT_EQ(backend.stored, (PrefsValues{{"Tutorial", 1}}));
}

TEST_F(PrefsTest, SurvivesARestartIncludingWritesOfTheLastFrame) {
  Start();
  Prefs::SetInt("CurLvl", 4);
  Frame();
  Prefs::SetInt("Money", 900);  // written after the last commit
  // Reset before Start: assigning a new engine there would construct it while the old one was
  // still alive.
  engine.reset();               // shutdown flushes
  Start();
  EXPECT_EQ(Prefs::All(), (PrefsValues{{"CurLvl", 4}, {"Money", 900}}));
}

TEST_F(PrefsTest, AFailedCommitKeepsValuesAndRetriesWithLaterChanges) {
  Start();
  backend.failing = true;
  Prefs::SetInt("Money", 10);
  Frame();
  Prefs::SetInt("Money", 20);
  Prefs::SetInt("Tutorial", 2);
  Frame();
  EXPECT_EQ(Prefs::GetInt("Money"), 20);
  // Each frame tries once, the second time with both the unsaved change and the new ones.
  EXPECT_EQ(backend.failures, 2);
  EXPECT_EQ(engine->Get<Prefs>().failedCommits(), 2);
  int errors = 0;
  // A backward search limited to position 0 can only match at the start of the line, so each
  // matching line adds 1.
  for (const auto& line : Log::Lines())
    errors += line.rfind("Can't save preferences", 0) == 0;
  EXPECT_EQ(errors, 1) << "one line per failure streak, not one per frame";

  backend.failing = false;
  // Nothing new is written here; the changes still waiting are enough to cause a commit.
  Frame();
  ASSERT_EQ(backend.commits.size(), 1u);
  EXPECT_EQ(backend.stored, (PrefsValues{{"Money", 20}, {"Tutorial", 2}}));
  EXPECT_EQ(engine->Get<Prefs>().failedCommits(), 0);
}

TEST_F(PrefsTest, ReplacedStoreNoLongerCommits) {
  Engine local;
  auto& first = local.Get<Prefs>();  // lazily created, memory only
  first.Set("x", 1);
  CountingBackend::Shared other;
  // Destroys the first store, so the reference to it must not be used from here on. Its "x" is not
  // carried over.
  local.Install(std::make_unique<Prefs>(local, std::make_unique<CountingBackend>(other)));
  Prefs::SetInt("y", 2);
  local.Step(1.0 / 60.0);  // must not reach the destroyed first store
  EXPECT_EQ(other.commits.size(), 1u);
  EXPECT_EQ(other.stored, (PrefsValues{{"y", 2}}));
}

// Watchers skip frames whose stamp they have seen: every real change must show, a write of the
// value already held must not, and a new store never repeats the old one's stamp.
TEST_F(PrefsTest, StampMovesWithEveryChangeAndOnlyThen) {
  struct Step {
    const char* name;
    void (*act)();
    bool moves;
  };
  // The steps build on one another and must keep their order. Deleting everything counts as a
  // change even though the store is already empty by then.
  const Step steps[] = {
      {"new value", [] { Prefs::SetInt("Money", 10); }, true},
      {"same value again", [] { Prefs::SetInt("Money", 10); }, false},
      {"other value", [] { Prefs::SetInt("Money", 11); }, true},
      {"read", [] { (void)Prefs::GetInt("Money"); }, false},
      {"deleted", [] { Prefs::DeleteKey("Money"); }, true},
      {"deleted again", [] { Prefs::DeleteKey("Money"); }, false},
      {"all deleted", [] { Prefs::DeleteAll(); }, true},
  };
  Start();
  for (const Step& step : steps) {
    const std::uint64_t before = Prefs::Stamp();
    step.act();
    EXPECT_EQ(Prefs::Stamp() != before, step.moves) << step.name;
  }
  const std::uint64_t old = Prefs::Stamp();
  engine.reset();
  Start();
  EXPECT_NE(Prefs::Stamp(), old) << "a new store";
}

TEST(MemoryPrefsBackendTest, SharedStorageOutlivesTheEngine) {
  // Held by the test as well as by the backend, so the values remain when the first engine is
  // gone.
  auto storage = std::make_shared<PrefsValues>();
  {
    Engine engine;
    engine.Install(std::make_unique<Prefs>(engine, std::make_unique<MemoryPrefsBackend>(storage)));
    Prefs::SetInt("Parking", 1);
    engine.Step(1.0 / 60.0);
  }
  Engine engine;
  engine.Install(std::make_unique<Prefs>(engine, std::make_unique<MemoryPrefsBackend>(storage)));
  EXPECT_EQ(Prefs::GetInt("Parking"), 1);
}

}  // namespace
}  // namespace platform
