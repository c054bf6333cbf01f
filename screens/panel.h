#pragma once

#include "platform/component.h"
#include "platform/event.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace platform {
class CanvasGroup;
}

namespace market {

// A full-screen panel of one screen state: it pops and fades in when shown and fades out, then
// switches off, when hidden.
class Panel : public platform::Component {
 public:
  // Editor data.
  bool _hideOnStart = false;
  float _animDuration = 0.25f;  // seconds
  // The group on the same object, found at creation.
  platform::Ref<platform::CanvasGroup> _group;
  platform::Event<> onPanelShow;
  platform::Event<> onPanelHide;

  void Awake() override;
  void Start() override;
  void ShowPanel();
  void HidePanel();

 private:
  platform::CanvasGroup* Group();
  // Showing stops a fade-out still running (and hiding a show), so a panel shown again at once
  // is not switched off by the fade that was hiding it.
  void StopAnimations();

  platform::Tween scaleIn_;
  platform::Tween fadeIn_;
  platform::Tween fadeOut_;
};

}  // namespace market
