#include "screens/panel.h"

#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_tween.h"

namespace market {

// A panel hidden from the start lets touches by from its creation: the first frame's input comes
// before that frame's start step, where it is switched off.
void Panel::Awake() {
  _group = gameObject().GetComponent<platform::CanvasGroup>();
  if (_group && _hideOnStart) _group->blocksRaycasts = false;
}

void Panel::Start() {
  _group = gameObject().GetComponent<platform::CanvasGroup>();
  gameObject().SetActive(!_hideOnStart);
  if (_group) _group->blocksRaycasts = !_hideOnStart;
}

platform::CanvasGroup* Panel::Group() {
  // Shown or hidden before its first frame, the panel has not looked for its group yet.
  if (!_group) _group = gameObject().GetComponent<platform::CanvasGroup>();
  return _group.Get();
}

void Panel::StopAnimations() {
  scaleIn_.Kill();
  fadeIn_.Kill();
  fadeOut_.Kill();
}

void Panel::ShowPanel() {
  StopAnimations();
  gameObject().SetActive(true);
  onPanelShow.Invoke();
  scaleIn_ = platform::Tween::Scale(transform(), platform::Vec3(1.0f), _animDuration);
  platform::CanvasGroup* group = Group();
  if (!group) return;
  group->alpha = 0.0f;
  group->blocksRaycasts = true;
  fadeIn_ = platform::UITween::Fade(*group, 1.0f, _animDuration);
}

void Panel::HidePanel() {
  StopAnimations();
  onPanelHide.Invoke();
  transform().SetLocalScale(platform::Vec3(1.0f));
  platform::CanvasGroup* group = Group();
  if (!group) {
    gameObject().SetActive(false);
    return;
  }
  group->blocksRaycasts = false;
  group->alpha = 1.0f;
  platform::Ref<platform::GameObject> self(gameObject());
  fadeOut_ = platform::UITween::Fade(*group, 0.0f, _animDuration).OnComplete([self] {
    if (self) self->SetActive(false);
  });
}

}  // namespace market
