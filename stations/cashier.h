#pragma once

#include <cstdint>

#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/tween.h"
#include "stations/entity.h"

namespace market {

class Register;

// A worker behind a register, serving one position. It works faster while the player is near,
// and shows a bouncing arrow meanwhile.
class Cashier : public Entity {
 public:
  static constexpr float kTutorialBoost = 2.0f;
  static constexpr float kBoost = 1.25f;
  static constexpr float kArrowHeight = 2.25f;
  static constexpr float kArrowSide = 0.5f;
  static constexpr float kArrowJump = 0.33f;

  platform::Ref<Register> register_;
  std::int32_t order = 0;
  platform::Ref<platform::GameObject> boostArrow;
  platform::Tween boostArrowJumpTween;

  // Called once, right after the register made the cashier; the base set-up runs first.
  using Entity::Init;
  void Init(Register& owner, std::int32_t position);
  void Update() override;

  // The boost near the player: stronger while the tutorial is still running.
  static float BoostFactor();

 private:
  void ShowArrow();
  void HideArrow();
};

}  // namespace market
