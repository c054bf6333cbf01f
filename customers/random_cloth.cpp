#include "customers/random_cloth.h"

#include "platform/game_object.h"
#include "platform/mesh_renderer.h"
#include "platform/random.h"
#include "platform/skinned_mesh_renderer.h"

namespace market {

void RandomCloth::Start() {
  if (!meshes.empty()) {
    const auto& mesh = meshes[platform::Random::Range(0, static_cast<int>(meshes.size()))];
    if (auto* skinned = gameObject().GetComponent<platform::SkinnedMeshRenderer>()) {
      skinned->sharedMesh = mesh;
    } else if (auto* plain = gameObject().GetComponent<platform::MeshRenderer>()) {
      plain->mesh = mesh;
    }
  }
  // -1 stands for "no hat", so with h hats a bare head comes up once in h + 1.
  const int hat = platform::Random::Range(-1, static_cast<int>(hats.size()));
  if (hat >= 0 && hats[hat]) hats[hat].Instantiate(&transform());
}

}  // namespace market
