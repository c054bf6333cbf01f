/*
 * Keeps a value between two limits and shows it through the anchors of a fill and a handle.
 * Setters that take a number refuse one that is not finite; then Assign constrains the value, lays
 * out the bar and tells listeners. Changing a limit or the whole-number rule assigns the current
 * value again, so it too can move and be reported.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {
bool RefuseNaN(float v, const char* what) {
  // Infinities are refused as well as NaN.
  if (std::isfinite(v)) return false;
  Log::Error(std::string("Slider ") + what + " is not a finite number; ignored");
  return true;
}
}  // namespace

float Slider::normalizedValue() const {
  return InverseLerp(minValue_, maxValue_, value_);
}

float Slider::Constrain(float v) const {
  if (wholeNumbers_) v = std::round(v);
  // The limits may be given in reverse, and std::clamp needs the lower one first.
  return std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
}

// Every change ends here: the value goes back into range, the bar follows the (perhaps new)
// limits, and listeners hear of a value that moved.
void Slider::Assign(float v) {
  const float before = value_;
  value_ = Constrain(v);
  // Done before the listeners run, so they find the bar already at the new value.
  ApplyLayout();
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
  if (RefuseNaN(v, "minimum")) return;
  minValue_ = wholeNumbers_ ? std::round(v) : v;
  Assign(value_);
}

void Slider::SetMaxValue(float v) {
  if (RefuseNaN(v, "maximum")) return;
  maxValue_ = wholeNumbers_ ? std::round(v) : v;
  Assign(value_);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  if (whole) {
    minValue_ = std::round(minValue_);
    maxValue_ = std::round(maxValue_);
  }
  Assign(value_);
}

void Slider::SetValue(float v) {
  if (RefuseNaN(v, "value")) return;
  Assign(v);
}

void Slider::SetNormalizedValue(float t) {
  if (RefuseNaN(t, "normalized value")) return;
  Assign(Lerp(minValue_, maxValue_, t));
}

void Slider::ApplyLayout() {
  const float t = normalizedValue();
  const bool reversed =
      direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis =
      direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0
                                                                                             : 1;
  // Anchors run from the left and bottom, so a reversed bar is measured from the far end: at t =
  // 0.25 the fill spans 0.75 to 1.
  const float at = reversed ? 1.0f - t : t;
  if (RectTransform* fill = fillRect.Get()) {
    // An empty bar shows no fill at all, whatever size the fill was given beyond its anchors.
    fill->gameObject().SetActive(t > 0.0f);
    Vec2 min(0.0f), max(1.0f);
    if (reversed) {
      min[axis] = at;
    } else {
      max[axis] = at;
    }
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vec2 min(0.0f), max(1.0f);
    // Equal anchors along the axis leave the handle's length there to its own size delta.
    min[axis] = max[axis] = at;
    handle->SetAnchors(min, max);
  }
}

}  // namespace platform
