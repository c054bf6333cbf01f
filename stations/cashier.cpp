/*
 * Compares the player's distance with the boost range at every update and writes the resulting
 * speed factor into the owning register's entry for this position, which the register's service
 * loop multiplies into its time step. The arrow's reference doubles as the state flag, so an arrow
 * is made once on entering the range and removed once on leaving it. Init has to supply the
 * register and position before any of this takes effect.
 */
#include "stations/cashier.h"

#include <glm/geometric.hpp>

#include "core/game_data.h"
#include "persistence/stored_keys.h"
#include "platform/animator.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "player/player_controller.h"
#include "stations/register.h"

namespace market {

void Cashier::Init(Register& owner, std::int32_t position) {
  Entity::Init();
  // So cashiers do not idle in step.
  if (animator) animator->SetFloat("Idle Blend", platform::Random::Range(0.0f, 1.0f));
  register_ = owner;
  order = position;
}

float Cashier::BoostFactor() {
  // Only a stored -1 gives the smaller kBoost; an absent key reads as 0 and still gets the
  // tutorial's factor.
  return platform::Prefs::GetInt(keys::kTutorial, 0) == -1 ? kBoost : kTutorialBoost;
}

void Cashier::Update() {
  Register* owner = register_.Get();
  PlayerController* player = PlayerController::Instance.Get();
  if (!owner || !player || order < 0 || order >= Register::kMaxPositions) return;
  // Without game data the range is 0, and no distance is below 0, so the factor stays 1.
  const float range = GameData::Default ? GameData::Default->boostAreaRange : 0.0f;
  const float d = glm::distance(player->transform().position(), transform().position());
  if (d < range) {
    owner->servicedTimeBoost[order] = BoostFactor();
    if (!boostArrow) ShowArrow();
  } else {
    owner->servicedTimeBoost[order] = 1.0f;
    if (boostArrow) HideArrow();
  }
}

void Cashier::ShowArrow() {
  if (!GameData::Default || !GameData::Default->boostArrow) return;
  const platform::Vec3 at =
      transform().position() + platform::kUp * kArrowHeight + platform::kRight * kArrowSide;
  platform::GameObject& arrow =
      GameData::Default->boostArrow.Instantiate(at, platform::kIdentityRotation);
  boostArrow = arrow;
  boostArrowJumpTween =
      platform::Tween::MoveAxis(arrow.transform(), platform::Axis::Y, at.y + kArrowJump, kArrowJump)
          .SetLoops(-1, platform::LoopType::Yoyo);
}

void Cashier::HideArrow() {
  // The bounce loops without end, so it is stopped before the object it moves is destroyed.
  boostArrowJumpTween.Kill(false);
  boostArrow->scene().Destroy(*boostArrow);
  boostArrow.Reset();
}

}  // namespace market
