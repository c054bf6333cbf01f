#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/lib/headless_runtime.h"
#include "platform/log.h"

namespace market {
namespace {

// One frame of the whole game without a window, as bots and balancing runs step it. The first
// seconds are skipped so cars and buyers are on the move.
void BM_HeadlessMarketFrame(benchmark::State& state) {
  platform::Log::SetEcho(false);
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / "market_headless_bench";
  Options options;
  options.headless = true;
  options.dataDir = data;
  options.seed = 1;
  {
    HeadlessRuntime runtime(options, {});
    runtime.StepFrames(600);
    for (auto _ : state)
      runtime.StepFrames(1);
    state.counters["objects"] =
        static_cast<double>(runtime.session().engine().scene().objectCount());
  }
  std::filesystem::remove_all(data);
  platform::Log::SetEcho(true);
}
BENCHMARK(BM_HeadlessMarketFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace market
