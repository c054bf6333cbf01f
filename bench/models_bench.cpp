/*
 * Times three kinds of per-frame work on scenes built in code: baking a skinned mesh, stepping
 * animators that fire events, and stepping a particle effect. Each benchmark has an engine of its
 * own and does its setup before the timed loop, so building the scene is not measured.
 */
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/mesh_primitives.h"
#include "platform/particle_system.h"
#include "platform/skinned_mesh_renderer.h"

namespace platform {
namespace {

// A character as content builds one: rigid primitive parts on a ten-bone skeleton, plus a
// two-shape building-sized mesh, baked once per frame each by the renderer.
void BM_BakeSkinnedCharacter(benchmark::State& state) {
  Engine engine;
  auto mesh = std::make_shared<Mesh>();
  std::vector<Ref<GameObject>> bones;
  GameObject& root = engine.scene().Create("Hips");
  for (int b = 0; b < 10; ++b) {
    GameObject& bone = engine.scene().Create("Bone", &root.transform());
    bone.transform().SetLocalPosition(Vec3(0, 0.15f * b, 0));
    bones.emplace_back(bone);
    Mesh part = MakeCapsule(0.1f, 0.3f, 12, 6);
    // Bone b, the binding of its part and bind pose b share one index, so all three are added in
    // the same pass.
    part.BindToBone(b);
    mesh->Append(part, glm::translate(Mat4(1.0f), Vec3(0, 0.15f * b, 0)));
    // Taken once the bone is in place: the bind pose is the inverse of its world matrix, so an
    // unmoved bone times its bind pose gives the identity.
    mesh->bindPoses.push_back(glm::inverse(bone.transform().localToWorldMatrix()));
  }
  // Needs one offset per vertex, so it comes after the last part is appended.
  mesh->AddBlendShape("Wide", std::vector<Vec3>(mesh->vertexCount(), Vec3(0.1f, 0, 0)));
  SkinnedMeshRenderer& body = engine.scene().Create("Body").AddComponent<SkinnedMeshRenderer>();
  body.sharedMesh = mesh;
  body.bones = bones;
  body.SetBlendShapeWeight(0, 50.0f);
  // Kept outside the loop so that every bake writes to the same mesh.
  Mesh baked;
  for (auto _ : state) {
    body.BakeMesh(baked);
    benchmark::DoNotOptimize(baked.positions.data());
  }
  state.counters["vertices"] = mesh->vertexCount();
}
BENCHMARK(BM_BakeSkinnedCharacter)->Unit(benchmark::kMicrosecond);

// A market's worth of characters walking: one engine frame of 100 animators with footsteps.
void BM_AnimatorsFrame(benchmark::State& state) {
  Engine engine;
  auto walk = std::make_shared<AnimationClip>();
  walk->length = 0.8f;
  walk->AddEvent(0.25f, "Step").AddEvent(0.75f, "Step");
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = {{"Move", AnimatorParameterType::Bool, 0.0f}};
  controller->states = {{"Idle", std::make_shared<AnimationClip>(), 1.0f, ""},
                        {"Walk", walk, 1.0f, ""}};
  // The conditions are opposites, so with Move set to true below only the one leading to Walk
  // holds.
  controller->transitions = {{"", "Walk", {{"Move", AnimatorCondition::Mode::If, 0}}, 0.2f, -1},
                             {"", "Idle", {{"Move", AnimatorCondition::Mode::IfNot, 0}}, 0.2f, -1}};
  int steps = 0;
  for (int i = 0; i < 100; ++i) {
    Animator& a = engine.scene().Create("Buyer").AddComponent<Animator>();
    a.SetController(controller);
    a.SetBool("Move", true);
    // The callback holds a reference to the counter, which must stay alive while the engine steps.
    a.BindEvent("Step", a, [&steps] { ++steps; });
  }
  for (auto _ : state)
    engine.Step(1.0 / 60.0);
  benchmark::DoNotOptimize(steps);
}
BENCHMARK(BM_AnimatorsFrame)->Unit(benchmark::kMicrosecond);

// One looping effect, timed once it is full. 300 particles a second living 2 s would come to 600,
// so the cap of 500 is the limit that counts.
void BM_ParticlesFrame(benchmark::State& state) {
  Engine engine;
  ParticleSystem& effect = engine.scene().Create("Sparkles").AddComponent<ParticleSystem>();
  effect.loop = true;
  effect.rateOverTime = 300.0f;
  effect.startLifetime = 2.0f;
  effect.maxParticles = 500;
  effect.Play();
  // Two seconds of untimed frames: 500 particles take about 1.7 s, or 100 frames, to emit.
  for (int i = 0; i < 120; ++i)
    engine.Step(1.0 / 60.0);
  for (auto _ : state)
    engine.Step(1.0 / 60.0);
  state.counters["particles"] = effect.particleCount();
}
BENCHMARK(BM_ParticlesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
