#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace market {

// How far to move something spanning left..right across so it lies on a view `width` wide (in
// pixels or world units alike), with a little room at the edges for its lean toward the camera;
// one wider than the view is centred.
float SlideIntoView(float left, float right, float width);

// Slides a label standing in the world across the screen, at most `reach` world units from its
// place, where a side of the screen would cut it: the lot's count stays whole over the part of
// its booth in view. `halfWidth` is half the label's width in world units.
class KeepOnScreen : public platform::Component {
 public:
  float halfWidth = 0.5f;
  float reach = 1.0f;

  void Start() override;
  // After the camera has moved for the frame.
  void LateUpdate() override;

 private:
  platform::Vec3 rest_{0.0f};  // its place, in its parent's space
};

}  // namespace market
