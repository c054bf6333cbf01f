// Cost of the preferences store inside a frame: reads, writes and the per-frame commit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "backend/core/sqlite_prefs.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

fs::path FreshFolder(const char* name) {
  const fs::path folder = fs::temp_directory_path() /
                          ("market-bench-" + std::string(name) + "-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// One frame writing state.range(0) keys, committed to SQLite; arg 1 picks FULL sync.
void BM_SqliteCommitPerFrame(benchmark::State& state) {
  Log::SetEcho(false);
  const fs::path folder = FreshFolder("commit");
  const auto sync = state.range(1) ? SqlitePrefsBackend::Synchronous::Full
                                   : SqlitePrefsBackend::Synchronous::Normal;
  {
    Engine engine;
    engine.Install(std::make_unique<Prefs>(
        engine,
        std::make_unique<SqlitePrefsBackend>(folder / SqlitePrefsBackend::kFileName, sync)));
    std::int32_t value = 0;
    for (auto _ : state) {
      ++value;
      for (int k = 0; k < state.range(0); ++k)
        Prefs::SetInt("key " + std::to_string(k), value);
      engine.Step(1.0 / 60.0);
    }
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_SqliteCommitPerFrame)
    ->ArgsProduct({{1, 10, 100}, {0, 1}})
    ->ArgNames({"keys", "full"})
    ->Unit(benchmark::kMicrosecond);

// A frame with nothing to store must cost nothing beyond the frame itself.
void BM_FrameWithoutWrites(benchmark::State& state) {
  Engine engine;
  engine.Get<Prefs>();
  for (auto _ : state)
    engine.Step(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithoutWrites);

void BM_GetInt(benchmark::State& state) {
  Engine engine;
  for (int k = 0; k < 50; ++k)
    Prefs::SetInt("Register " + std::to_string(k) + " Item Price Lvl", k);
  for (auto _ : state)
    benchmark::DoNotOptimize(Prefs::GetInt("Register 25 Item Price Lvl"));
}
BENCHMARK(BM_GetInt);

}  // namespace
}  // namespace platform
