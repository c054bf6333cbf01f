#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/lib/game_session.h"
#include "platform/log.h"
#include "platform/texture.h"

namespace market {
namespace {

// A fresh first session's start without a window: the level built, nothing painted. On a phone
// this and the pictures its first frame shows are the wait before the first picture.
void BM_StartSession(benchmark::State& state) {
  platform::Log::SetEcho(false);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "market_start_bench";
  Options options;
  options.headless = true;
  options.dataDir = data;
  options.seed = 1;
  for (auto _ : state) {
    std::filesystem::remove_all(data);
    GameSession session(options);
    benchmark::DoNotOptimize(session.engine().scene().objectCount());
  }
  std::filesystem::remove_all(data);
  platform::Log::SetEcho(true);
}
BENCHMARK(BM_StartSession)->Unit(benchmark::kMillisecond);

// Every picture the level paints, made at once: what the frames after the first paint ahead,
// a slice at a time.
void BM_PaintLevelPictures(benchmark::State& state) {
  platform::Log::SetEcho(false);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "market_paint_bench";
  Options options;
  options.headless = true;
  options.dataDir = data;
  options.seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(data);
    {
      GameSession session(options);
      state.ResumeTiming();
      platform::Texture::PaintWaiting([] { return true; });
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  std::filesystem::remove_all(data);
  platform::Log::SetEcho(true);
}
BENCHMARK(BM_PaintLevelPictures)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace market
