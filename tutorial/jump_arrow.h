#pragma once

#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/sprite_renderer.h"
#include "player/billboard.h"

namespace platform {
class Camera;
class Text;
}  // namespace platform

namespace market {

// An arrow with a label floating over the next place to go. It fades out as the player comes
// close, so it never hides the spot the player stands on, and comes back as the player leaves.
// Near a side of the screen the label of an arrow in view slides toward the middle, so it reads
// whole on a narrow phone (its rect's width is taken for the text's). It never goes above the
// screen or under the money counter: it moves down, or, where there is too little room above the
// arrow, stands beside its picture (or under it, with no room beside either). The picture is
// lowered too, by at most its own height. An arrow out of the picture waits at the screen's edge
// instead, turned toward the spot, with its whole label beside it, so the way on shows at once; it
// bobs toward the spot as the arrow over a spot bobs down onto it. The arrow draws over the buyers'
// bubbles and whatever stands between it and the camera. On a screen on its side, where the world
// is drawn small against the overlay, the label is drawn larger.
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
  // Where the spot is on the screen but the picture over it would rise out of the top or under
  // the money counter, lowers the picture so it stays whole; returns how far, in world space.
  platform::Vec3 KeepPictureOnScreen(const platform::Camera& camera);
  // Where the spot is on the screen, slides the label into view and under the money counter;
  // `pictureDrop` is how far the picture was lowered.
  void KeepLabelOnScreen(const platform::Camera& camera, platform::Vec3 pictureDrop);
  // Where the spot is off the screen (`pointer` its screen point), the picture stands at the edge
  // on the way there, pointing at it, and the label just inside it.
  void PointFromEdge(const platform::Camera& camera, platform::Vec3 pointer);
  // Back over the spot, pointing down.
  void ReturnOverSpot();
  // Moves `part` toward the camera and shrinks it alike, so it covers the same pixels.
  static void BringForward(const platform::Camera& camera, platform::Transform& part,
                           platform::Vec3 restScale);
  // Half the picture's height, in world units.
  float PictureHalfHeight() const;
  // How high the bob has lifted the picture over its rest, in world units (before it is moved).
  float BobLift() const;
  // The label's place over the arrow, which it slides from.
  platform::Vec3 labelRest_{0.0f};
  // The picture's place over the spot, and what keeps it facing the camera (and turns it).
  platform::Vec3 pictureRest_{0.0f};
  platform::Vec3 pictureScale_{1.0f};
  platform::Vec3 labelScale_{1.0f};
  // The highest the bob has lifted the picture yet, in world units.
  float bobReach_ = 0.0f;
  platform::Ref<Billboard> pictureFacing_;
};

}  // namespace market
