#pragma once

#include <memory>

#include "platform/sprite.h"

// Pictures of the first-play tutorial, painted in code like the rest of the market's art.
namespace market::art {

// A fat yellow arrow pointing down, with a dark rim so it reads over grass and floor alike.
std::shared_ptr<const platform::Sprite> TutorialArrow();
// A gloved hand pointing up with its index finger; the fingertip is at kHandFingertip.
std::shared_ptr<const platform::Sprite> PointingHand();
// Where the fingertip lies, as a fraction of the hand picture (its pivot when placed).
inline constexpr platform::Vec2 kHandFingertip{92.0f / 256.0f, 243.0f / 256.0f};
// A soft white dot the dragging hand leaves behind.
std::shared_ptr<const platform::Sprite> TrailMark();

}  // namespace market::art
