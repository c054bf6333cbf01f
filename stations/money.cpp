/*
 * Carries a pickup from collection to the player's balance. A touch or a direct GetMoney call
 * starts a single flight, which curves and shrinks towards the money counter while the camera may
 * be moving. The value is credited only on arrival; onEarned is told after that, so its listener
 * can count the sum as already in the balance.
 */
#include "stations/money.h"

#include <algorithm>

#include "core/game_data.h"
#include "core/sound_holder.h"
#include "core/ui_money.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "stations/load_place.h"

namespace market {

using platform::Vec3;

void Money::Init(std::int32_t amount, bool trigger) {
  value = amount;
  if (!trigger)
    if (auto* collider = gameObject().GetComponent<platform::Collider>())
      collider->SetEnabled(false);
}

void Money::OnTriggerEnter(platform::Collider& other) {
  if (IsPlayer(other)) GetMoney();
}

void Money::GetMoney() {
  // Set before the flight starts, so a touch during the flight cannot pay the value a second time.
  if (get) return;
  get = true;
  if (SoundHolder::Default) SoundHolder::Default->PlayFromSoundPack("Money", false);
  StartRoutine(Flight());
}

namespace {

// The counter's place on the screen, in pixels. The counter itself, not its label: the label
// jumps whenever money arrives, and the pickups behind it must not jump with it.
Vec3 CounterScreenPoint() {
  UIMoney* counter = UIMoney::Instance.Get();
  return counter ? counter->transform().position() : Vec3(0.0f);
}

}  // namespace

platform::Routine Money::Flight() {
  platform::Transform& self = transform();
  const Vec3 start = self.position();
  const float s0 = self.localScale().x;
  const GameData* data = GameData::Default.get();
  const float duration = data ? data->moneyTakeAnimTime : 0.0f;
  float t = 0.0f;
  // Without game data the duration is 0 and the loop is skipped, which also keeps the null data
  // pointer from being read inside it.
  while (t < duration) {
    t += platform::Engine::Current().time().deltaTime();
    const float a = data->moneyTakeAnimCurve.Evaluate(t / duration);
    // Recomputed every frame so the pickup follows the moving camera.
    platform::Camera* camera = platform::Camera::main();
    const Vec3 target =
        camera ? camera->ScreenToWorldPoint(CounterScreenPoint() + Vec3(0.0f, 0.0f, 1.0f)) : start;
    const Vec3 control = platform::Slerp(start, target, 0.5f);
    const float b = 1.0f - a;
    // A quadratic Bezier curve from start to target: at a = 0.5 the weights of start, control and
    // target are 0.25, 0.5 and 0.25.
    self.SetPosition(b * b * start + 2.0f * a * b * control + a * a * target);
    // A pickup starting at scale 0.75 is at 0.4 when a = 0.5 and ends at 0.05.
    self.SetLocalScale(Vec3(s0 + std::clamp(a, 0.0f, 1.0f) * (kEndScale - s0)));
    if (camera) {
      const platform::Quat facing =
          platform::EulerDegrees({-90.0f, 0.0f, 0.0f}) * camera->transform().rotation();
      self.SetLocalRotation(glm::slerp(self.localRotation(), facing, std::clamp(a, 0.0f, 1.0f)));
    }
    co_await platform::NextFrame{};
  }
  if (GameData::Default) GameData::Default->AddMoney(value);
  if (onEarned) onEarned(value);
  gameObject().scene().Destroy(gameObject());
}

}  // namespace market
