#include "player/camera_controller.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/sequence.h"

namespace market {

using platform::Vec3;

platform::Ref<CameraController> CameraController::Instance;
Vec3 CameraController::MainOffset{0.0f};

namespace {
float DeltaTime() {
  return platform::Engine::Current().time().deltaTime();
}
bool IsZero(Vec3 v) {
  return glm::dot(v, v) < 1e-10f;
}
}  // namespace

void CameraController::Init() {
  Instance = this;
  cam = platform::Camera::main();
  followTargets.clear();
  if (cam) startFOV = cam->fieldOfView;
}

void CameraController::SetFollowTarget(platform::Ref<platform::GameObject> target, int order,
                                       float speed, float time, Vec3 offset, bool ahead) {
  // The last entry whose order is at most the new one; the same order is replaced in place.
  auto after = std::find_if(followTargets.rbegin(), followTargets.rend(),
                            [&](const auto& entry) { return entry->order <= order; });
  auto at = after.base();  // one past the found entry, or the front when none was found
  if (after != followTargets.rend() && (*after)->order == order) at = followTargets.erase(at - 1);

  auto entry = std::make_shared<FollowTarget>(
      std::move(target), IsZero(offset) ? MainOffset : offset, speed, order, ahead);
  followTargets.insert(at, entry);
  if (time > 0.0f) {
    platform::Sequence::Create().SetDelay(time).SetOwner(gameObject()).OnComplete([this, entry] {
      RemoveAfterTime(entry);
    });
  }
}

void CameraController::RemoveAfterTime(const std::shared_ptr<FollowTarget>& entry) {
  std::erase(followTargets, entry);
  lockUpdate = true;
  StartRoutine(ReturnToFirst());
}

Vec3 CameraController::BasePoint(const FollowTarget& target, bool* found) const {
  if (found) *found = static_cast<bool>(target.transform);
  return target.transform ? target.transform->transform().position() : transform().position();
}

platform::Routine CameraController::ReturnToFirst() {
  co_await platform::NextFrame();
  while (!followTargets.empty()) {
    const FollowTarget& first = *followTargets.front();
    const Vec3 goal = BasePoint(first) + first.offset;
    const Vec3 position = transform().position();
    const Vec3 diff = goal - position;
    // Capped at 1 so that a very long frame lands on the goal instead of overshooting it.
    const float pull = std::min({kReturnPull * DeltaTime(), glm::length(diff), 1.0f});
    transform().SetPosition(position + diff * pull);
    if (glm::distance(transform().position(), goal) <= kReturnArrival) break;
    co_await platform::NextFrame();
  }
  lockUpdate = false;
}

void CameraController::SetStartTransform() {
  if (followTargets.empty()) return;
  const FollowTarget& first = *followTargets.front();
  const Vec3 target = BasePoint(first);
  transform().SetLocalPosition(target + first.offset);
  transform().LookAt(target);
  // The look-ahead measures motion from here, not from the world origin.
  oldTargetPos = target;
}

void CameraController::FollowUpdate() {
  if (lockUpdate || followTargets.empty()) return;
  const float dt = DeltaTime();
  const FollowTarget& first = *followTargets.front();
  bool found = false;
  Vec3 base = BasePoint(first, &found);

  // The look-ahead turns motion per frame into a lead; a frame without game time has no motion.
  if (found && first.ahead) {
    if (dt > 0.0f) {
      const float k = aheadStrength / dt;
      aheadOffset = platform::Slerp(aheadOffset, (base - oldTargetPos) * k,
                                    platform::Clamp01(dt * aheadSpeed));
      oldTargetPos = base;
    }
    base += aheadOffset;
  }
  if (first.speed != 0.0f)
    curFollowSpeed += platform::Clamp01(6.0f * dt) * (first.speed - curFollowSpeed);

  const Vec3 goal = base + first.offset;
  if (first.speed == 0.0f) {
    transform().SetPosition(goal);
  } else {
    transform().SetPosition(
        platform::Slerp(transform().position(), goal, platform::Clamp01(dt * curFollowSpeed)));
  }
}

void CameraController::SetFOV(float addFOV) {
  if (cam) cam->fieldOfView = startFOV + addFOV;
}

}  // namespace market
