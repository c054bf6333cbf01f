#include <benchmark/benchmark.h>

#include "app/lib/headless_runtime.h"
#include "bench/full_market.h"
#include "bench/quiet_game.h"
#include "render/font.h"
#include "render/mesh_batcher.h"
#include "render/scene_renderer.h"

namespace market {
namespace {

// What the renderer gathers from the market each frame (meshes, skinned bakes, labels, overlay)
// before the GPU sees any of it, on a 540x960 screen with the game ten seconds in.
void BM_CollectMarketFrame(benchmark::State& state) {
  const bench::QuietGame game("market_render_bench");
  HeadlessRuntime runtime(game.HeadlessOptions(540, 960), {});
  runtime.StepFrames(600);
  const auto font = render::FontAtlas::Bake(render::EmbeddedFont(), 32.0f);
  render::SceneRenderer scene(*font, nullptr);
  platform::Engine& engine = runtime.session().engine();
  std::size_t meshes = 0, quads = 0;
  for (auto _ : state) {
    const render::DrawList& list = scene.Collect(engine, 540, 960);
    meshes = list.meshes.size();
    quads = list.worldQuads.size() + list.overlay.size();
  }
  state.counters["meshes"] = static_cast<double>(meshes);
  state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_CollectMarketFrame)->Unit(benchmark::kMicrosecond);

// The renderer's CPU work on each frame of a busy market at 1080x1920, a minute in: gathering the
// frame (argument 0), and also sorting its meshes into the merged static meshes and the one
// rebuilt each frame from what moves (argument 1). The game's own step between frames is not
// counted.
void BM_RenderBusyMarketFrame(benchmark::State& state) {
  bench::FullMarket market(1080, 1920);
  market.runtime().StepFrames(3600);
  const auto font = render::FontAtlas::Bake(render::EmbeddedFont(), 32.0f);
  render::SceneRenderer scene(*font, nullptr);
  render::MeshBatcher batcher;
  platform::Engine& engine = market.runtime().session().engine();
  const bool merge = state.range(0) != 0;
  std::vector<const render::MeshDraw*> unmerged;
  std::size_t meshes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    market.runtime().StepFrames(1);
    state.ResumeTiming();
    const render::DrawList& list = scene.Collect(engine, 1080, 1920);
    meshes = list.meshes.size();
    unmerged.clear();
    if (merge) batcher.Gather(list.meshes, render::ViewOf(list), unmerged);
    benchmark::DoNotOptimize(unmerged.data());
  }
  state.counters["meshes"] = static_cast<double>(meshes);
  state.counters["merged"] = static_cast<double>(batcher.staticMeshes().size() + 1);
  state.counters["moving_vertices"] = static_cast<double>(batcher.moving().vertices.size());
}
BENCHMARK(BM_RenderBusyMarketFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Baking the font atlas, which the build does once (tools/font_baker.cpp).
void BM_BakeFont(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(render::FontAtlas::Bake(render::EmbeddedFont(), 32.0f));
}
BENCHMARK(BM_BakeFont)->Unit(benchmark::kMillisecond);

// What a start does with the font instead: load the baked tables and fill the atlas's texture.
void BM_LoadBakedFont(benchmark::State& state) {
  for (auto _ : state) {
    const render::FontAtlas font = render::FontAtlas::FromBaked(render::BakedFont());
    benchmark::DoNotOptimize(render::MakeFontTexture(font));
  }
}
BENCHMARK(BM_LoadBakedFont)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace market
