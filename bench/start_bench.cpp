#include <benchmark/benchmark.h>

#include "app/lib/game_session.h"
#include "bench/quiet_game.h"
#include "platform/texture.h"

namespace market {
namespace {

// A fresh first session's start without a window: the level built, nothing painted. On a phone
// this and the pictures its first frame shows are the wait before the first picture.
void BM_StartSession(benchmark::State& state) {
  const bench::QuietGame game("market_start_bench");
  for (auto _ : state) {
    game.Empty();
    GameSession session(game.HeadlessOptions());
    benchmark::DoNotOptimize(session.engine().scene().objectCount());
  }
}
BENCHMARK(BM_StartSession)->Unit(benchmark::kMillisecond);

// Every picture the level paints, made at once: what the frames after the first paint ahead,
// a slice at a time.
void BM_PaintLevelPictures(benchmark::State& state) {
  const bench::QuietGame game("market_paint_bench");
  for (auto _ : state) {
    state.PauseTiming();
    game.Empty();
    {
      GameSession session(game.HeadlessOptions());
      state.ResumeTiming();
      platform::Texture::PaintWaiting([] { return true; });
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PaintLevelPictures)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace market
