#include "screens/player_health_bar.h"

#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/tween.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_tween.h"
#include "screens/ui_manager.h"

namespace market {

platform::Ref<PlayerHealthBar> PlayerHealthBar::Default;

void PlayerHealthBar::Awake() {
  Default = *this;
  _slider = gameObject().GetComponent<platform::Slider>();
}

void PlayerHealthBar::Start() {
  UIManager* screens = UIManager::Default.Get();
  if (!screens) return;
  platform::Ref<PlayerHealthBar> self(*this);
  listener_ = screens->OnStateChanged.AddListener([self](UIState previous, UIState next) {
    if (self) self->HandleOnUIStateChanged(previous, next);
  });
  subscribed_ = true;
  // A bar on a panel that was hidden at first starts late: play may already be on.
  if (screens->CurentState() == UIState::Process)
    HandleOnUIStateChanged(UIState::Start, UIState::Process);
}

void PlayerHealthBar::OnDestroy() {
  if (UIManager* screens = UIManager::Default.Get(); screens && subscribed_)
    screens->OnStateChanged.RemoveListener(listener_);
}

// The bar's tweens are bound to its object (the slide to its transform, the value to its slider),
// not owned by it: a slide-out still ends while the bar's panel fades away, and KillAll finds both.
void PlayerHealthBar::HandleOnUIStateChanged(UIState previous, UIState next) {
  platform::Tweens::Current().KillAll(gameObject());
  if (next == UIState::Process)
    platform::Tween::ScaleAxis(transform(), platform::Axis::X, 1.0f, kSlideTime)
        .SetEase(platform::Ease::OutBack);
  if (previous == UIState::Process)
    platform::Tween::ScaleAxis(transform(), platform::Axis::X, 0.0f, kSlideTime)
        .SetEase(platform::Ease::InBack);
}

void PlayerHealthBar::Init(float value) {
  if (!_slider) return;
  _slider->SetMaxValue(value);
  _slider->SetValue(value);
}

void PlayerHealthBar::ChangeValue(float value) {
  if (!_slider) return;
  platform::Tweens::Current().KillAll(gameObject());
  platform::UITween::Value(*_slider, value, kValueTime);
}

}  // namespace market
