#pragma once

#include "platform/component.h"
#include "platform/event.h"
#include "platform/object.h"
#include "platform/ui/layout_controller.h"

namespace platform {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A progress bar: a value between a minimum and a maximum, shown by stretching the fill rect from
// the start of its parent to the value and by placing the handle rect at the value (both through
// their anchors). The value always lies between the two limits, whichever is the larger.
class Slider : public LayoutController {
 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  // Called with the new value whenever it changes.
  Event<float> onValueChanged;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  float value() const { return value_; }
  // Where the value lies between the limits, 0..1; 0 when the limits are equal.
  float normalizedValue() const;
  bool wholeNumbers() const { return wholeNumbers_; }

  // Changing a limit or the rounding pulls the value back into range. Values that are not numbers
  // are logged and ignored.
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool whole);
  void SetValue(float v);
  void SetNormalizedValue(float t);

  void ApplyLayout() override;

 private:
  float Constrain(float v) const;
  void Assign(float v);

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  float value_ = 0.0f;
  bool wholeNumbers_ = false;
};

}  // namespace platform
