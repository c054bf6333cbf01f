#pragma once

#include <memory>

#include "platform/mesh.h"
#include "platform/renderer.h"

namespace platform {

// Draws a shared mesh at its object's transform with material slot 0 (our meshes have one
// sub-mesh; colour variety comes from vertex colours).
class MeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> mesh;
};

}  // namespace platform
