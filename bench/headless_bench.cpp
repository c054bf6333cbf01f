#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/lib/headless_runtime.h"
#include "backend/core/sqlite_prefs.h"
#include "bench/full_market.h"
#include "bench/quiet_game.h"
#include "persistence/stored_keys.h"
#include "stations/money.h"

namespace market {
namespace {

// Game seconds simulated per wall-clock second, for frames of 1/60 s.
benchmark::Counter RealTimeFactor(benchmark::State& state) {
  return benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                            benchmark::Counter::kIsRate);
}

// One frame of the whole game without a window, as bots and balancing runs step it. The first
// seconds are skipped so cars and buyers are on the move.
void BM_HeadlessMarketFrame(benchmark::State& state) {
  const bench::QuietGame game("market_headless_bench");
  HeadlessRuntime runtime(game.HeadlessOptions(), {});
  runtime.StepFrames(600);
  for (auto _ : state)
    runtime.StepFrames(1);
  state.counters["objects"] = static_cast<double>(runtime.session().engine().scene().objectCount());
  state.counters["x_real_time"] = RealTimeFactor(state);
}
// Rates by the wall clock, as the real-time factor means.
BENCHMARK(BM_HeadlessMarketFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same for a market with everything bought: every stand serving, the lot full of cars and
// the player walking about. Balancing runs spend most of their time here. Ten minutes of game
// time, always the same ones, so runs compare (the market fills up as it goes).
// The wall time of all 36000 frames is the figure to hold against 600 s of game time.
void BM_HeadlessFullMarketFrame(benchmark::State& state) {
  bench::FullMarket market;
  market.runtime().StepFrames(600);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state)
    market.runtime().StepFrames(1);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  state.counters["objects"] =
      static_cast<double>(market.runtime().session().engine().scene().objectCount());
  state.counters["x_real_time"] = RealTimeFactor(state);
  state.counters["wall_s"] = wall.count();
}
BENCHMARK(BM_HeadlessFullMarketFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(36000)
    ->UseRealTime();

// A frame after an hour of play in which nobody collected the money: the parking lot, the cash
// register and the first stand bought, each stand with a cashier, the player standing still.
void BM_HeadlessFrameAfterAnHourUncollected(benchmark::State& state) {
  const bench::QuietGame game("market_uncollected_bench");
  std::filesystem::create_directories(game.data());
  {
    platform::PrefsChanges bought;
    for (const char* stand : {"Cash Register", "Burger Register"}) {
      bought.entries[keys::Bought(stand)] = 1;
      bought.entries[keys::CashierCountLvl(stand)] = 1;
    }
    bought.entries[keys::Bought("Parking Lot")] = 1;
    bought.entries[keys::kTutorial] = -1;
    platform::SqlitePrefsBackend store(game.data() / platform::SqlitePrefsBackend::kFileName);
    (void)store.LoadAll();
    if (!store.Commit(bought)) state.SkipWithError("cannot prepare the store");
  }
  HeadlessRuntime runtime(game.HeadlessOptions(), {});
  runtime.StepFrames(60 * 60 * 60);
  for (auto _ : state)
    runtime.StepFrames(1);
  platform::Scene& scene = runtime.session().engine().scene();
  state.counters["objects"] = static_cast<double>(scene.objectCount());
  state.counters["pickups"] = static_cast<double>(scene.FindObjectsOfType<Money>().size());
}
BENCHMARK(BM_HeadlessFrameAfterAnHourUncollected)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
}  // namespace market
