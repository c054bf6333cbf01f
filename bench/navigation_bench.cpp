/*
 * Times one engine step plus sixty SetDestination calls, on a square floor with a row of obstacles
 * between the agents' starting places and their targets. The scene is built before the timed loop,
 * so its set-up is not counted.
 */
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/nav_agent.h"
#include "platform/nav_obstacle.h"
#include "platform/navigation.h"
#include "platform/random.h"

namespace platform {
namespace {

// A market-sized floor with a row of stands; 60 walkers pick a new target every frame.
void BM_SixtyAgentsReplanAndMove(benchmark::State& state) {
  Engine engine;
  Navigation::Current().SetFloor({-30, -30}, {30, 30});
  for (int i = 0; i < 8; ++i) {
    GameObject& stand = engine.scene().Create("stand");
    stand.transform().SetPosition({-21.0f + i * 6.0f, 0, 4.0f});
    stand.AddComponent<NavObstacle>().size = {3, 1, 2};
  }
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 60; ++i) {
    GameObject& go = engine.scene().Create("walker");
    // Rows start at z -20 to -12.5 and targets lie at z 6 to 25, so first paths cross the stands'
    // row at z 4.
    go.transform().SetPosition({-25.0f + (i % 10) * 5.0f, 0, -20.0f + (i / 10) * 1.5f});
    agents.push_back(&go.AddComponent<NavMeshAgent>());
  }
  Random::Seed(7);
  for (auto _ : state) {
    for (NavMeshAgent* agent : agents)
      agent->SetDestination({Random::Range(-25.0f, 25.0f), 0, Random::Range(6.0f, 25.0f)});
    engine.Step(1.0 / 60.0);
  }
  state.SetLabel("60 agents, new destination each frame");
}
BENCHMARK(BM_SixtyAgentsReplanAndMove)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
