#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/rigidbody.h"

namespace platform {
namespace {

// A market-sized level: 500 colliders spread over 100 x 100 units (pads and pickups as triggers,
// walls and counters as solids) and a number of walking bodies.
struct Level {
  Engine engine;
  std::vector<GameObject*> bodies;

  explicit Level(int bodyCount) {
    Scene& scene = engine.scene();
    for (int i = 0; i < 500; ++i) {
      GameObject& go = scene.Create("collider");
      go.transform().SetPosition(
          {static_cast<float>((i * 37) % 100), 0.5f, static_cast<float>((i * 61) % 100)});
      go.transform().SetLocalRotation(EulerDegrees({0, static_cast<float>(i * 13 % 90), 0}));
      if (i % 5 == 0) {
        go.AddComponent<SphereCollider>().isTrigger = true;
      } else {
        auto& box = go.AddComponent<BoxCollider>();
        box.size = {2, 1, 2};
        box.isTrigger = i % 5 != 1;  // one in five blocks
      }
    }
    for (int i = 0; i < bodyCount; ++i) {
      GameObject& go = scene.Create("body");
      go.AddComponent<Rigidbody>();
      go.AddComponent<SphereCollider>().radius = 0.4f;
      bodies.push_back(&go);
    }
  }

  // Every body walks its own circle, so pairs keep starting and ending.
  void Walk(int frame) {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      const float a = 0.02f * static_cast<float>(frame) + static_cast<float>(i);
      const float cx = static_cast<float>((i * 17) % 90) + 5,
                  cz = static_cast<float>((i * 29) % 90) + 5;
      bodies[i]->transform().SetPosition({cx + 4 * std::cos(a), 0.5f, cz + 4 * std::sin(a)});
    }
  }
};

void BM_TriggerPass(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  Physics& physics = level.engine.Get<Physics>();
  int frame = 0;
  for (auto _ : state) {
    level.Walk(frame++);
    physics.UpdateTriggers();
  }
}
BENCHMARK(BM_TriggerPass)->Arg(5)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_SolidPass(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  Physics& physics = level.engine.Get<Physics>();
  int frame = 0;
  for (auto _ : state) {
    level.Walk(frame++);
    physics.ResolveSolids();
  }
}
BENCHMARK(BM_SolidPass)->Arg(5)->Arg(60)->Unit(benchmark::kMicrosecond);

// A whole engine frame of the same level, scene lifecycle included.
void BM_FrameWithPhysics(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  int frame = 0;
  for (auto _ : state) {
    level.Walk(frame++);
    level.engine.Step(1.0 / 60.0);
  }
}
BENCHMARK(BM_FrameWithPhysics)->Arg(5)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
