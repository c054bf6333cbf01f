#include "player/player_controller.h"

#include <algorithm>
#include <cmath>

#include "core/game_data.h"
#include "core/game_manager.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/particle_system.h"
#include "platform/rigidbody.h"
#include "player/camera_controller.h"
#include "player/stick_controller.h"

namespace market {

using platform::Vec3;

namespace {

// Above 2^(1/degree), the most the area's distance exceeds the larger of the two offsets
// (1.1^8 is about 2.14).
constexpr double kInsideMargin = 1.1;
static_assert(PlayerController::degree == 8.0, "kInsideMargin is worked out for the eighth power");

}  // namespace

platform::Ref<PlayerController> PlayerController::Instance;

void PlayerController::Init() {
  Instance = this;
  animator_ = gameObject().GetComponent<platform::Animator>();
  // The body only lets trigger volumes notice the player; asleep it would stop noticing.
  if (auto* body = gameObject().GetComponent<platform::Rigidbody>()) body->sleepThreshold = 0.0f;
  CameraController::MainOffset = GameData::Default->camOffset;
  CameraController& camera = *CameraController::Instance;
  camera.SetFollowTarget(platform::Ref<platform::GameObject>(gameObject()), 10, 0.0f, 0.0f,
                         Vec3(0.0f), true);
  camera.SetStartTransform();
}

void PlayerController::Update() {
  const float dt = platform::Engine::Current().time().deltaTime();
  const GameData& data = *GameData::Default;
  platform::Transform& body = transform();

  const Vec3 v = StickController::Instance->Controll();
  body.SetPosition(body.position() + v * dt * data.playerSpeed);

  const float deflection = glm::length(v);
  State next = State::Idle;
  if (glm::dot(v, v) >= 1e-10f) {
    const platform::Quat facing = platform::LookRotation(v, platform::kUp);
    body.SetRotation(
        glm::slerp(body.rotation(), facing, platform::Clamp01(dt * data.playerRotationSpeed)));
    next = deflection >= kRunDeflection ? State::Run : State::Walk;
  }
  SetState(next);
  if (animator_) animator_->SetFloat("Move Speed", deflection);

  const GameManager& manager = *GameManager::Instance;
  body.SetPosition(Inside(body.position(), manager.mapCenter, manager.mapRadius));

  CameraController::Instance->FollowUpdate();
}

Vec3 PlayerController::KeepInsideArea(Vec3 position, platform::Vec2 center, float radius) {
  // In double: the eighth powers of a few hundred units already leave float's range.
  const double dx = position.x - center.x;
  const double dz = position.z - center.y;
  // The rounded square's distance is under 1.1 times the larger offset: well inside there is no
  // excess to find, and the powers are skipped. An offset that is not finite either fails the
  // test or leaves the position as the powers would.
  if (std::max(std::abs(dx), std::abs(dz)) * kInsideMargin < radius) return position;
  const double excess =
      std::pow(std::pow(dx, degree) + std::pow(dz, degree), 1.0 / degree) - radius;
  if (!(excess > 0.0)) return position;
  const double length = std::sqrt(dx * dx + dz * dz);
  if (length <= 0.00001) return position;
  return {static_cast<float>(position.x - excess * dx / length), position.y,
          static_cast<float>(position.z - excess * dz / length)};
}

Vec3 PlayerController::Inside(Vec3 position, platform::Vec2 center, float radius) {
  const bool same = inside_ && platform::SameBits(inside_->position, position) &&
                    platform::SameBits(inside_->center, center) &&
                    platform::SameBits(inside_->radius, radius);
  if (!same)
    inside_ = InsideCheck{position, center, radius, KeepInsideArea(position, center, radius)};
  return inside_->inside;
}

void PlayerController::SetState(State next) {
  if (next == state) return;
  state = next;
  if (animator_) animator_->SetInteger("Move State", static_cast<int>(next));
}

void PlayerController::Step() {
  if (stepParticles) stepParticles->Play();
}

}  // namespace market
