/*
 * Derives the vertical angle a screen needs to show a given width, and sets it on the camera of
 * the same object.
 */
#include "player/screen_fit_view.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/screen.h"

namespace market {

float ScreenFitView::VerticalFovFor(float aspect, float verticalFov, float minHorizontalFov) {
  // A screen with no width yet (a minimised window) keeps the plain field of view.
  if (!(aspect > 0.0f)) return verticalFov;
  const float halfWide = glm::radians(std::clamp(minHorizontalFov, 1.0f, 170.0f)) * 0.5f;
  // With 44 degrees wanted, an aspect of 0.5 needs about 77.9 vertical degrees; 16:9 needs only
  // about 25.6, so the default 40 stands.
  const float needed = glm::degrees(2.0f * std::atan(std::tan(halfWide) / aspect));
  return std::clamp(std::max(verticalFov, needed), 1.0f, 170.0f);
}

void ScreenFitView::Fit() {
  auto* camera = gameObject().GetComponent<platform::Camera>();
  if (!camera) return;
  const float aspect = platform::Screen::aspect();
  const bool same = fitted_ && platform::SameBits(fitted_->aspect, aspect) &&
                    platform::SameBits(fitted_->verticalFov, verticalFov) &&
                    platform::SameBits(fitted_->minHorizontalFov, minHorizontalFov);
  if (!same)
    fitted_ = Fitted{aspect, verticalFov, minHorizontalFov,
                     VerticalFovFor(aspect, verticalFov, minHorizontalFov)};
  // Written even when the cached result is reused, so a value set elsewhere lasts only until the
  // next call.
  camera->fieldOfView = fitted_->fieldOfView;
}

}  // namespace market
