/*
 * Turns the player's stay on a pad into a load: entering starts the delay, its end starts the fill
 * routine, and a completed fill calls the receivers. Exit undoes whichever stage is running, so
 * the same call serves a player who leaves and code that ends the visit early.
 */
#include "stations/load_place.h"

#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/sequence.h"
#include "player/player_controller.h"
#include "stations/i_load_place.h"
#include "stations/sprite_radial_fill.h"

namespace market {

using platform::Tween;

bool IsPlayer(const platform::Collider& other) {
  return other.gameObject().GetComponent<PlayerController>() != nullptr;
}

void LoadPlace::Awake() {
  // A pad first shown after its owner set it up (a later stand's buy place) keeps the paid ring.
  if (fillSprite && !fillSprite->material) fillSprite->Init();
  if (bar) {
    barStartHeight = bar->transform().localPosition().z;
    barStartScale = bar->transform().localScale();
  }
}

void LoadPlace::OnTriggerEnter(platform::Collider& other) {
  if (!IsPlayer(other)) return;
  delayTween =
      platform::Sequence::Create().SetDelay(delay).SetOwner(gameObject()).OnComplete([this] {
        StartLoad();
      });
  // Targets come from the rest values saved in Awake, not from the bar's present state, so
  // stepping back on while it is still returning does not sink it further.
  MoveBar(barStartHeight - kBarSink, barStartScale * kBarGrow);
}

void LoadPlace::OnTriggerExit(platform::Collider& other) {
  if (IsPlayer(other)) Exit();
}

// The player may leave during the delay or during the fill, so both are stopped before the ring is
// emptied.
void LoadPlace::Exit() {
  delayTween.Kill(false);
  StopLoadRoutine();
  EndLoad();
  MoveBar(barStartHeight, barStartScale);
}

void LoadPlace::MoveBar(float height, platform::Vec3 scale) {
  if (!bar) return;
  barHeightTween.Kill(false);
  barScaleTween.Kill(false);
  platform::Transform& t = bar->transform();
  barHeightTween = Tween::LocalMoveAxis(t, platform::Axis::Z, height, kBarTime);
  barScaleTween = Tween::Scale(t, scale, kBarTime);
}

void LoadPlace::StartLoad() {
  loadRoutine = StartRoutine(FillRoutine());
}

void LoadPlace::EndLoad() {
  if (fillSprite) fillSprite->Fill(0.0f);
}

void LoadPlace::StopLoadRoutine() {
  StopRoutine(loadRoutine);
}

void LoadPlace::LoadUpdate(float t) {
  if (fillSprite) fillSprite->Fill(t);
  for (const auto& element : triggers)
    if (auto* receiver = dynamic_cast<ILoadPlace*>(element.Get())) receiver->LoadUpdate(t);
}

void LoadPlace::CallLoad() {
  // Copied: a receiver may change the list (or remove the pad) while it loads.
  const auto receivers = triggers;
  for (const auto& element : receivers)
    if (auto* receiver = dynamic_cast<ILoadPlace*>(element.Get())) receiver->Load();
}

platform::Routine LoadPlace::FillRoutine() {
  float t = 0.0f;
  // The last step can pass a little above 1: with time 1 and frames of 0.3 s the receivers get
  // 0.3, 0.6, 0.9 and 1.2. A time of 0 skips the loop and loads at once.
  while (t < time) {
    co_await platform::NextFrame{};
    t += platform::Engine::Current().time().deltaTime();
    LoadUpdate(t / time);
  }
  CallLoad();
}

}  // namespace market
