#include "tutorial/jump_arrow.h"

#include <algorithm>

#include "platform/ui/text.h"
#include "player/player_controller.h"

namespace market {

void JumpArrow::SetText(const std::string& text) {
  if (txt) txt->SetText(text);
}

void JumpArrow::Start() {
  thisTransform = gameObject();
  if (PlayerController::Instance) playerTransform = PlayerController::Instance->gameObject();
}

float JumpArrow::Alpha(float d) {
  return std::clamp(d - kFadeStart, 0.0f, 1.0f);
}

void JumpArrow::Update() {
  if (!thisTransform || !playerTransform) return;
  const platform::Vec3 gap =
      thisTransform->transform().position() - playerTransform->transform().position();
  // Across the floor only: standing a floor above or below changes nothing.
  const platform::Color white(1.0f, 1.0f, 1.0f, Alpha(glm::length(platform::Vec2(gap.x, gap.z))));
  if (arrow) arrow->color = white;
  if (txt) txt->color = white;
}

}  // namespace market
