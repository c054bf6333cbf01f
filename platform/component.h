#pragma once

#include "platform/object.h"
#include "platform/routine.h"

namespace platform {

class Collider;
class GameObject;
class LayoutController;
class Transform;

// Behaviour attached to a game object. The engine calls the lifecycle hooks:
//   Awake      once, when the object is first active in the hierarchy
//   OnEnable   each time the component becomes enabled and its object active
//   Start      once, at the start of the first frame in which it is enabled and active
//   Update / LateUpdate   every frame while enabled and active
//   OnDisable  when it stops being enabled and active (also before destruction)
//   OnDestroy  once, when the component or its object is destroyed
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const { return *transform_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled and on an object that is active in the hierarchy. Inline (in game_object.h): every
  // stepping system asks it of every component every frame.
  inline bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Most components (renderers, colliders) have no per-frame work: these base hooks note that the
  // class did not override them, and the frame loop skips the component from then on. An
  // override therefore never calls Component::Update or Component::LateUpdate.
  virtual void Update() { hasUpdate_ = false; }
  virtual void LateUpdate() { hasLateUpdate_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  // The component as the UI pass's layout controller (platform/ui/layout_controller.h), which
  // most components are not: one read where a cast would search the class hierarchy.
  LayoutController* layoutController() const { return layoutController_; }

  // Timed routines owned by this component: the first step runs at once; they stop when stopped
  // here, or when this component or its object is destroyed or leaves the active hierarchy.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  // Class name without namespaces, for dumps and logs.
  std::string TypeName() const;

 private:
  friend class GameObject;
  friend class LayoutController;
  friend class Scene;
  GameObject* gameObject_ = nullptr;
  LayoutController* layoutController_ = nullptr;
  Transform* transform_ = nullptr;  // the object's, kept so the frequent call stays inline
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool hasUpdate_ = true;
  bool hasLateUpdate_ = true;
};

}  // namespace platform
