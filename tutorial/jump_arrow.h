#pragma once

#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/sprite_renderer.h"

namespace platform {
class Text;
}

namespace market {

// An arrow with a label floating over the next place to go. It fades out as the player comes
// close, so it never hides the spot the player stands on, and comes back as the player leaves.
// Near a side of the screen the label of an arrow in view slides toward the middle, so it reads
// whole on a narrow phone (its rect's width is taken for the text's). It never goes above the
// screen or under the money counter: it moves down, or hangs under the arrow where there is too
// little room above it.
class JumpArrow : public platform::Component {
 public:
  // Fully clear this close to the player (measured across the floor) and fully shown from
  // kFadeStart + 1 on.
  static constexpr float kFadeStart = 1.5f;

  platform::Ref<platform::SpriteRenderer> arrow;
  platform::Ref<platform::Text> txt;
  // The objects whose transforms are the arrow's and the player character's.
  platform::Ref<platform::GameObject> thisTransform;
  platform::Ref<platform::GameObject> playerTransform;

  void SetText(const std::string& text);

  void Start() override;
  void Update() override;
  // After the camera has moved for the frame.
  void LateUpdate() override;

  // The arrow's and label's alpha at a horizontal distance d from the player.
  static float Alpha(float d);

 private:
  void KeepLabelOnScreen();
  // Half the picture's height, in world units.
  float PictureHalfHeight() const;
  // The label's place over the arrow, which it slides from.
  platform::Vec3 labelRest_{0.0f};
};

}  // namespace market
