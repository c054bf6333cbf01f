#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/prefab.h"
#include "platform/sequence.h"

namespace platform {
class Image;
}

namespace market {

// A hand on the screen overlay that mirrors the player's finger: it glides after a drag and
// shrinks as if pressing, leaves a fading trail, and plays a short tap where the finger tapped.
// It works by itself wherever the overlay places it. Positions are screen pixels, which on the
// overlay are also world positions.
class TutorialHand : public platform::Component {
 public:
  // A press this close to the finger shrinks the hand.
  static constexpr float kPressRadius = 10.0f;
  static constexpr float kPressScale = 0.6f;
  static constexpr float kTapScale = 0.5f;
  static constexpr float kTapHalfTime = 0.25f;
  static constexpr float kGlideRate = 15.0f;
  static constexpr float kScaleRate = 5.0f;

  float _clickMoveTime = 0.2f;
  platform::Ref<platform::Image> _handImage;
  bool _useTrail = true;
  float _trailSpawnDistance = 40.0f;
  float _trailLifeTime = 0.4f;
  platform::PrefabOf<platform::Image> _trailImagePrefab;
  platform::Ref<platform::GameObject> _trailHolder;
  float _distance = 0.0f;
  platform::Vec2 _targetPosition{0.0f};
  platform::Vec2 _clickPosition{0.0f};
  std::optional<platform::Sequence> _clickSeq;

  static platform::Color GetTargetColor(platform::Color color, float a);

  void Start() override;
  void Update() override;

 private:
  void DropTrail();
  void Tap(platform::Vec2 spot);
  platform::Vec2 HandPosition() const;
};

}  // namespace market
