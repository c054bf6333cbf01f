/*
 * Keeps a renderer's material slots, shared until someone asks for a private one. The setters
 * store the caller's pointers and reset the ownCopy_ flags; material() and materials() go through
 * OwnCopy, which replaces a shared material with a copy once and then keeps returning it. ownCopy_
 * runs parallel to materials_, so both must change size together.
 */
#include "platform/renderer.h"

#include "platform/enabled_components.h"

namespace platform {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    ownCopy_.push_back(false);
    return;
  }
  materials_.front() = std::move(material);
  ownCopy_.front() = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  ownCopy_.assign(materials_.size(), false);
}

// The reference points into materials_, so a later call that grows the list can invalidate it.
std::shared_ptr<Material>& Renderer::OwnCopy(std::size_t slot) {
  if (materials_.size() <= slot) {
    materials_.resize(slot + 1);
    ownCopy_.resize(slot + 1, false);
  }
  std::shared_ptr<Material>& m = materials_[slot];
  if (ownCopy_[slot] && m) return m;
  if (m) {
    auto copy = std::make_shared<Material>(*m);
    copy->name = m->name + " (Instance)";
    m = std::move(copy);
  } else {
    m = std::make_shared<Material>("Default (Instance)", defaultShader());
  }
  ownCopy_[slot] = true;
  return m;
}

std::shared_ptr<Material> Renderer::material() {
  return OwnCopy(0);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  // At least one, so a renderer without materials still gets a default in slot 0.
  const std::size_t count = std::max<std::size_t>(1, materials_.size());
  for (std::size_t i = 0; i < count; ++i)
    OwnCopy(i);
  return materials_;
}

void Renderer::OnEnable() {
  EnabledComponents<Renderer>::Current().Add(*this);
}
void Renderer::OnDisable() {
  EnabledComponents<Renderer>::Current().Remove(*this);
}

}  // namespace platform
