#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/material.h"

namespace platform {

// Base of everything the renderer draws: a list of material slots (one per sub-mesh; sprites and
// most meshes use one) and draw flags. Enabled renderers on active objects are drawn.
class Renderer : public Component {
 public:
  // Slot 0 without copying, or null when there is none (the renderer then draws with its
  // built-in default for defaultShader()).
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

  // This renderer's own copy of slot 0: made on first use from the shared one (a fresh default
  // material when the slot is empty) and put in the slot; later calls return the same copy until
  // the slot is replaced. Never null.
  std::shared_ptr<Material> material();
  // Own copies of every slot (at least one).
  std::vector<std::shared_ptr<Material>> materials();

  bool castShadows = true;
  bool receiveShadows = true;
  // Among transparent renderers: higher draws later (on top), before back-to-front sorting.
  int sortingOrder = 0;

  virtual ShaderKind defaultShader() const { return ShaderKind::Lit; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Material>& OwnCopy(std::size_t slot);

  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> ownCopy_;  // per slot: the material there is this renderer's copy
};

}  // namespace platform
