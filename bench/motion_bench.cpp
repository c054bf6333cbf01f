// Per-frame cost of the motion systems under a crowd: each benchmark iteration is one engine frame
// with 10,000 tweens or routines in flight.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine.h"
#include "platform/routines.h"
#include "platform/tween.h"

namespace platform {
namespace {

constexpr int kCount = 10000;
constexpr double kFrame = 1.0 / 60.0;

void BM_FloatTweensFrame(benchmark::State& state) {
  Engine engine;
  std::vector<float> values(kCount, 0.0f);
  for (float& v : values) {
    // Both lambdas refer to an element of the vector, so it must not be resized while the tweens
    // run. Endless loops keep all of them in flight however many iterations are timed.
    Tween::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f)
        .SetLoops(-1, LoopType::Yoyo);
  }
  // One untimed frame, so that work done only on a tween's first step stays out of the figure.
  engine.Step(kFrame);
  for (auto _ : state)
    engine.Step(kFrame);
  benchmark::DoNotOptimize(values.data());
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FloatTweensFrame)->Unit(benchmark::kMicrosecond);

void BM_TransformTweensFrame(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < kCount; ++i) {
    Transform& t = engine.scene().Create("mover").transform();
    Tween::LocalMove(t, Vec3(1.0f, 2.0f, 3.0f), 1.0f).SetLoops(-1, LoopType::Yoyo);
  }
  engine.Step(kFrame);
  for (auto _ : state)
    engine.Step(kFrame);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TransformTweensFrame)->Unit(benchmark::kMicrosecond);

// Adds nothing to Component; it gives each object something to start routines on.
class Owner : public Component {};

// 100 owners with 100 routines each, all parked in `wait`.
template <class Wait>
void RoutinesFrame(benchmark::State& state, Wait wait) {
  Engine engine;
  // The wait is a by-value parameter, so it lives in the coroutine's own frame. A capture would
  // live in the lambda, which is gone once this function returns.
  const auto parked = [](Wait w) -> Routine {
    while (true)
      co_await w;
  };
  for (int o = 0; o < 100; ++o) {
    Owner& owner = engine.scene().Create("owner").AddComponent<Owner>();
    // 100 routines on each of 100 owners make up the kCount reported as items per frame.
    for (int r = 0; r < kCount / 100; ++r)
      owner.StartRoutine(parked(wait));
  }
  engine.Step(kFrame);
  for (auto _ : state)
    engine.Step(kFrame);
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_WaitingRoutinesFrame(benchmark::State& state) {
  // A billion seconds is over 30 years, so no wait ends during the run.
  RoutinesFrame(state, WaitSeconds(1e9f));
}
BENCHMARK(BM_WaitingRoutinesFrame)->Unit(benchmark::kMicrosecond);

void BM_EveryFrameRoutinesFrame(benchmark::State& state) {
  // Here every routine wakes and parks again on each frame, unlike the long wait above.
  RoutinesFrame(state, NextFrame());
}
BENCHMARK(BM_EveryFrameRoutinesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
