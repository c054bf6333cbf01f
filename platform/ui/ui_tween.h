#pragma once

#include "platform/math.h"
#include "platform/tween.h"

namespace platform {

class CanvasGroup;
class Graphic;
class Slider;

// Tweens of UI values, bound to the UI object like transform tweens are to theirs: they stop
// silently once it is destroyed, and Tweens::KillAll on the object finds them.
//
//   UITween::Color(label, Color(0.166f, 1.0f, 0.07f, 1.0f), 0.2f).From();
//   UITween::Fade(group, 0.0f, 0.25f).OnComplete([&] { panel.SetActive(false); });
class UITween : public Tween {
 public:
  static Tween Color(Graphic& graphic, platform::Color target, float duration);
  // The alpha alone, so a colour flash and a fade can run side by side.
  static Tween Fade(Graphic& graphic, float alpha, float duration);
  static Tween Fade(CanvasGroup& group, float alpha, float duration);
  static Tween Value(Slider& slider, float target, float duration);
};

}  // namespace platform
