/*
 * Carries changes of active state down the object tree and hands new components to the scene. An
 * object counts as active when its own flag is set, it is not being destroyed and any parent is
 * active; that answer is cached against the scene's hierarchy generation. SetActive compares the
 * answer before and after, and only a real difference sends Activate or Deactivate through the
 * components, then the children.
 */
#include "platform/game_object.h"

#include "platform/scene.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)),
      scene_(scene),
      transform_(*this),
      sceneGeneration_(scene.hierarchyGeneration_) {}

GameObject::~GameObject() = default;

bool GameObject::FindActiveInHierarchy() const {
  const Transform* parent = transform_.parent();
  activeInHierarchy_ =
      activeSelf_ && !destroying_ && (!parent || parent->gameObject().activeInHierarchy());
  activeGeneration_ = sceneGeneration_;
  return activeInHierarchy_;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  // Read before the flag changes. Under an inactive parent the answer is false both times, so no
  // hook runs.
  const bool wasActive = activeInHierarchy();
  activeSelf_ = value;
  scene_.HierarchyChanged();
  OnHierarchyActivationChanged(wasActive);
}

void GameObject::OnHierarchyActivationChanged(bool wasActiveInHierarchy) {
  const bool now = activeInHierarchy();
  if (now == wasActiveInHierarchy) return;
  if (now) {
    Activate();
  } else {
    Deactivate();
  }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->gameObject_ = this;
  component->transform_ = &transform_;
  Component& c = *component;
  components_.push_back(std::move(component));
  scene_.Register(c);
}

void GameObject::Activate() {
  if (scene_.constructing()) return;  // the construction scope activates everything at its end
  // Index loops: a hook may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i)
    scene_.Wake(*components_[i]);
  for (std::size_t i = 0; i < transform_.children().size(); ++i) {
    GameObject& child = transform_.children()[i]->gameObject();
    // A child switched off itself keeps its whole subtree asleep.
    if (child.activeSelf_) child.Activate();
  }
}

void GameObject::Deactivate() {
  ++lifeEpoch_;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.enabledCalled_) {
      // Cleared before the hook, so a nested Deactivate cannot send OnDisable twice.
      c.enabledCalled_ = false;
      c.OnDisable();
    }
  }
  for (std::size_t i = 0; i < transform_.children().size(); ++i) {
    GameObject& child = transform_.children()[i]->gameObject();
    if (child.activeSelf_) child.Deactivate();
  }
}

}  // namespace platform
