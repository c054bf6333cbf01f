#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/mesh.h"
#include "platform/prefab.h"

namespace market {

// A random look for a character: one of the meshes, and one of the hats or none.
class RandomCloth : public platform::Component {
 public:
  std::vector<std::shared_ptr<platform::Mesh>> meshes;
  std::vector<platform::Prefab> hats;

  void Start() override;
};

}  // namespace market
