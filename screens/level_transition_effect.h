#pragma once

#include "platform/callback.h"
#include "platform/component.h"
#include "platform/object.h"

namespace platform {
class SpriteMask;
class SpriteRenderer;
}  // namespace platform

namespace market {

// Covers the screen for a level change: a picture just beyond the camera's near plane, drawn
// everywhere but inside a hole, and the hole closes to nothing and opens again.
class LevelTransitionEffect : public platform::Component {
 public:
  static constexpr float kHalfTime = 0.5f;  // closing, then opening
  // The cover reaches a little past the view's edges.
  static constexpr float kCoverMargin = 1.05f;

  static platform::Ref<LevelTransitionEffect> Default;

  // Editor data: the cover (drawn outside the mask) and the hole, open at scale 1.
  platform::Ref<platform::SpriteRenderer> _back;
  platform::Ref<platform::SpriteMask> _hole;

  // Closes the screen over half a second, runs `onComplete` (may be empty) while it is covered,
  // then opens it over half a second.
  void DoTransition(platform::Callback<void()> onComplete);
  bool IsRunning() const { return running_ > 0; }

  void Awake() override;
  void Start() override;
  // Keeps the cover fitted to the view as the screen changes shape.
  void LateUpdate() override;

 private:
  void FitToCamera();

  int running_ = 0;
};

}  // namespace market
