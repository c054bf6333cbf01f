/*
 * Builds a template's objects in the current engine's scene: both Instantiate overloads hold a
 * Scene::Construction while Build creates the root, runs the factory and attaches the parent.
 */
#include "platform/prefab.h"

#include "platform/engine.h"

namespace platform {

GameObject& Prefab::Build(Transform* parent) const {
  Scene& scene = Engine::Current().scene();
  GameObject& root = scene.Create(name_);
  build_(root);
  if (parent) root.transform().SetParent(parent, false);
  return root;
}

GameObject& Prefab::Instantiate(Vec3 position, Quat rotation, Transform* parent) const {
  Scene& scene = Engine::Current().scene();
  Scene::Construction construction(scene);
  GameObject& root = Build(parent);
  // Set after parenting, so the parent's own placement does not shift it.
  root.transform().SetPositionAndRotation(position, rotation);
  return root;
}

GameObject& Prefab::Instantiate(Transform* parent) const {
  Scene::Construction construction(Engine::Current().scene());
  return Build(parent);
}

}  // namespace platform
