/*
 * Hides a level change by shrinking a sprite mask's hole to nothing, running the caller's
 * callback, then growing the hole back. Start hangs the cover on the main camera, LateUpdate
 * rescales it to the view, and DoTransition counts overlapping runs in running_ so the cover stays
 * enabled until the last one ends.
 */
#include "screens/level_transition_effect.h"

#include <algorithm>

#include "platform/callback.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/sprite_mask.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "platform/tween.h"

namespace market {

platform::Ref<LevelTransitionEffect> LevelTransitionEffect::Default;

void LevelTransitionEffect::Awake() {
  Default = *this;
}

void LevelTransitionEffect::Start() {
  platform::Camera* camera = platform::Camera::main();
  if (!camera) {
    platform::Log::Error("The level transition finds no camera to cover");
    return;
  }
  transform().SetParent(&camera->transform(), true);
  // Along the camera's own forward axis, in its space: the cover sits square in the middle of
  // the view however the camera is turned.
  transform().SetLocalPosition(platform::kForward * (camera->nearClipPlane + 0.01f));
  transform().SetLocalRotation(platform::kIdentityRotation);
  FitToCamera();
  // Open and idle, the cover would only cost a full-screen draw that nothing shows.
  if (_back) _back->SetEnabled(running_ > 0);
}

void LevelTransitionEffect::LateUpdate() {
  FitToCamera();
}

void LevelTransitionEffect::FitToCamera() {
  const platform::Camera* camera = platform::Camera::main();
  if (!camera || !_back || !_back->sprite) return;
  const platform::Vec2 view = camera->ViewSizeAtDistance(transform().localPosition().z);
  const platform::Vec2 picture = _back->size();
  if (picture.x <= 0.0f || picture.y <= 0.0f) return;
  // The larger ratio fills both directions: a 16 by 9 view and a 10 by 10 picture give 1.6 and
  // 0.9, so the scale is 1.6 * 1.05 = 1.68.
  const float scale = std::max(view.x / picture.x, view.y / picture.y) * kCoverMargin;
  transform().SetLocalScale(platform::Vec3(scale));
}

void LevelTransitionEffect::DoTransition(platform::Callback<void()> onComplete) {
  // Without a hole there is nothing to animate, but the callback still has to run, as the level
  // switch depends on it.
  if (!_hole) {
    if (onComplete) onComplete();
    return;
  }
  ++running_;
  if (_back) _back->SetEnabled(true);
  platform::Ref<LevelTransitionEffect> self(*this);
  platform::Ref<platform::SpriteMask> hole = _hole;
  platform::Tween::Scale(hole->transform(), platform::Vec3(0.0f), kHalfTime)
      .SetEase(platform::Ease::OutQuad)
      .OnComplete([self, hole, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
        // The callback may have destroyed the mask.
        if (!hole) return;
        platform::Tween::Scale(hole->transform(), platform::Vec3(1.0f), kHalfTime)
            .SetEase(platform::Ease::InQuad)
            .OnComplete([self] {
              // With two runs overlapping, the first to finish only lowers the count from 2 to 1.
              if (!self || --self->running_ > 0) return;
              if (self->_back) self->_back->SetEnabled(false);
            });
      });
}

}  // namespace market
