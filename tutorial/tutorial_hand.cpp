/*
 * Moves a hand image after the pointer and lets a tap animation take over when the button lifts
 * where it went down. Start makes the hand's own position the first target; Update then reads the
 * input, feeds the trail and either starts a tap or glides and scales the hand. The optional
 * sequence switches between the two: while it is set, Update leaves position and scale to the
 * tweens.
 */
#include "tutorial/tutorial_hand.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_tween.h"

namespace market {

using platform::Vec2;
using platform::Vec3;

namespace {

// Within a hundred-thousandth of a pixel: the finger has not moved.
bool Same(Vec2 a, Vec2 b) {
  const Vec2 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}

}  // namespace

platform::Color TutorialHand::GetTargetColor(platform::Color color, float a) {
  color.a = a;
  return color;
}

Vec2 TutorialHand::HandPosition() const {
  const Vec3 p = _handImage->transform().position();
  return {p.x, p.y};
}

void TutorialHand::Start() {
  if (!_handImage) return;
  // Where the hand rests once the overlay is fitted to the screen, which otherwise happens only
  // at the end of the first frame.
  platform::UISystem::Current().Rebuild();
  _targetPosition = HandPosition();
}

void TutorialHand::Update() {
  if (!_handImage) return;
  const platform::Input& input = platform::Input::Current();
  const Vec2 pointer = input.mousePosition();
  const bool held = input.GetMouseButton(0);
  if (held) _targetPosition = pointer;

  if (_useTrail) {
    // The gap still to glide, before this frame's glide.
    _distance += glm::length(HandPosition() - _targetPosition);
    // The sum grows by the remaining gap, not by pixels travelled: gaps of 25 and 20 in two frames
    // make 45, which passes the default 40 and drops a mark.
    if (_distance >= _trailSpawnDistance) {
      _distance = 0.0f;
      DropTrail();
    }
  }

  if (input.GetMouseButtonDown(0)) _clickPosition = pointer;
  if (input.GetMouseButtonUp(0) && Same(pointer, _clickPosition) && !_clickSeq) {
    Tap(pointer);
    return;
  }
  if (_clickSeq) return;
  // A press shows nothing until the finger moves (a drag) or lifts (a tap).
  if (Same(pointer, _clickPosition)) return;

  platform::Transform& hand = _handImage->transform();
  const float dt = platform::Engine::Current().time().deltaTime();
  const Vec2 at = HandPosition();
  // At 60 frames a second the factor is 15 / 60, a quarter of the gap; the clamp makes a frame
  // longer than 1/15 s land on the target instead of overshooting.
  const Vec2 glided = at + (_targetPosition - at) * std::clamp(dt * kGlideRate, 0.0f, 1.0f);
  hand.SetPosition({glided, 0.0f});

  const bool pressing = held && glm::length(glided - _targetPosition) <= kPressRadius;
  const Vec3 target(pressing ? kPressScale : 1.0f);
  const Vec3 scale = hand.localScale();
  hand.SetLocalScale(scale + (target - scale) * std::clamp(dt * kScaleRate, 0.0f, 1.0f));
}

void TutorialHand::DropTrail() {
  if (!_trailImagePrefab) return;
  platform::Image& mark = _trailImagePrefab.Instantiate();
  platform::Transform& t = mark.transform();
  t.SetPosition(_handImage->transform().position());
  if (_trailHolder) t.SetParent(&_trailHolder->transform(), true);
  platform::UITween::Color(mark, GetTargetColor(mark.color, 0.0f), _trailLifeTime);
  // Same time as the fade, so the mark goes once it is transparent.
  mark.gameObject().scene().Destroy(mark.gameObject(), _trailLifeTime);
}

void TutorialHand::Tap(Vec2 spot) {
  platform::Transform& hand = _handImage->transform();
  platform::Ref<TutorialHand> self(*this);
  _clickSeq = platform::Sequence::Create();
  _clickSeq->SetOwner(gameObject());
  _clickSeq->Append(
      platform::Tween::Move(hand, {spot, 0.0f}, _clickMoveTime).SetEase(platform::Ease::OutCubic));
  _clickSeq->Append(platform::Tween::Scale(hand, Vec3(kTapScale), kTapHalfTime)
                        .SetEase(platform::Ease::InOutCubic));
  _clickSeq->Append(
      platform::Tween::Scale(hand, Vec3(1.0f), kTapHalfTime).SetEase(platform::Ease::OutBack));
  _clickSeq->OnComplete([self, spot] {
    if (!self) return;
    // Gives the hand back to Update and allows the next tap. The target is set again because a
    // press during the animation may have moved it.
    self->_clickSeq.reset();
    self->_targetPosition = spot;
  });
}

}  // namespace market
