// A killed game must find its progress on the next start: every frame's commit that the game
// saw succeed is on disk, and each frame's writes land together or not at all.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>

#include "backend/core/sqlite_prefs.h"
#include "platform/component.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Game code as it writes progress: two keys in one frame, read back from the store.
class Counter : public Component {
 public:
  void Update() override {
    value = Prefs::GetInt("counter") + 1;
    Prefs::SetInt("counter", value);
    Prefs::SetInt("twice", 2 * value);
  }
  std::int32_t value = 0;
};

// Runs frames as fast as it can and tells the parent, after each commit phase, which counter
// value is now stored. Ends only when killed.
[[noreturn]] void RunGame(const fs::path& file, int report) {
  Log::SetEcho(false);
  Engine engine;
  Prefs& prefs =
      engine.Install(std::make_unique<Prefs>(engine, std::make_unique<SqlitePrefsBackend>(file)));
  Counter& counter = engine.scene().Create("counter").AddComponent<Counter>();
  engine.OnPhase(FramePhase::Render, [&] {
    if (prefs.failedCommits() != 0) return;
    if (::write(report, &counter.value, sizeof counter.value) != sizeof counter.value) _exit(4);
  });
  const auto giveUp = Clock::now() + std::chrono::seconds(30);  // the parent is gone
  while (Clock::now() < giveUp)
    engine.Step(1.0 / 60.0);
  _exit(3);
}

// Reads whole values from the pipe until `until` or the end of the pipe; keeps the highest.
// Returns false at the end of the pipe.
bool ReadReports(int fd, Clock::time_point until, std::string& partial, std::int32_t& highest) {
  for (;;) {
    if (Clock::now() >= until) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(std::max<long>(0, left.count())));
    if (ready == 0) return true;
    if (ready < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    partial.append(buffer, static_cast<std::size_t>(n));
    std::size_t whole = partial.size() / sizeof(std::int32_t) * sizeof(std::int32_t);
    for (std::size_t i = 0; i < whole; i += sizeof(std::int32_t)) {
      std::int32_t value;
      std::memcpy(&value, partial.data() + i, sizeof value);
      highest = std::max(highest, value);
    }
    partial.erase(0, whole);
  }
}

TEST(PrefsCrashTest, KilledGameKeepsEveryCommittedFrame) {
  testing::TempFolder temp;
  const fs::path file = temp / SqlitePrefsBackend::kFileName;
  Log::SetEcho(false);
  Log::Clear();

  constexpr unsigned kSeed = 20240611;
  constexpr int kRounds = 12;
  std::mt19937 random(kSeed);
  std::int32_t stored = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("seed " + std::to_string(kSeed) + ", round " + std::to_string(round));
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      RunGame(file, pipeFds[1]);
    }
    ::close(pipeFds[1]);

    // Most rounds kill mid-play; every fourth kills at once, while the store is being opened.
    std::int32_t reported = stored;
    std::string partial;
    const bool early = round % 4 == 3;
    if (!early) {
      const auto deadline = Clock::now() + std::chrono::seconds(10);
      while (reported == stored && Clock::now() < deadline) {
        ASSERT_TRUE(
            ReadReports(pipeFds[0], Clock::now() + std::chrono::milliseconds(1), partial, reported))
            << "game ended early";
      }
      ASSERT_GT(reported, stored) << "no frame committed in 10 s";
    }
    const auto killAt = Clock::now() + std::chrono::microseconds(random() % (early ? 3000 : 25000));
    ASSERT_TRUE(ReadReports(pipeFds[0], killAt, partial, reported)) << "game ended early";
    ::kill(child, SIGKILL);
    // Whatever reached the pipe before the kill was committed before it.
    while (ReadReports(pipeFds[0], Clock::now() + std::chrono::seconds(10), partial, reported)) {
    }
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the game died on its own, status " << status;

    const PrefsValues values = SqlitePrefsBackend(file).LoadAll();
    const std::int32_t counter = values.count("counter") ? values.at("counter") : 0;
    EXPECT_GE(counter, reported) << "a committed frame was lost";
    EXPECT_LE(counter, reported + 1) << "more than the frame in progress was stored";
    EXPECT_EQ(values.count("twice") ? values.at("twice") : 0, 2 * counter)
        << "a frame's writes were split";
    stored = counter;
  }
  EXPECT_GT(stored, kRounds) << "the game made progress across restarts";
  EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
  Log::SetEcho(true);
}

}  // namespace
}  // namespace platform
