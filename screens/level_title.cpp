/*
 * Writes the current level number into a text label between two configured strings. Awake finds
 * the panel and label, OnEnable subscribes to the panel's show event and refreshes, and OnDestroy
 * unsubscribes.
 */
#include "screens/level_title.h"

#include "platform/game_object.h"
#include "platform/ui/text.h"
#include "screens/level_manager.h"
#include "screens/panel.h"

namespace market {

void LevelTitle::Awake() {
  _panel = gameObject().GetComponentInParent<Panel>();
  _titleUI = gameObject().GetComponentInChildren<platform::Text>(true);
}

void LevelTitle::OnEnable() {
  // Enabling can happen many times, so the flag keeps it to one listener.
  if (_panel && !subscribed_) {
    platform::Ref<LevelTitle> self(*this);
    listener_ = _panel->onPanelShow.AddListener([self] {
      if (self) self->Show();
    });
    subscribed_ = true;
  }
  Show();
}

void LevelTitle::OnDestroy() {
  if (_panel && subscribed_) _panel->onPanelShow.RemoveListener(listener_);
}

void LevelTitle::Show() {
  const LevelManager* levels = LevelManager::Default.Get();
  if (!_titleUI || !levels) return;
  _titleUI->SetText(_titleTextBeforeNum + " " + std::to_string(levels->CurrentLevelCount()) + " " +
                    _titleTextAfterNum);
}

}  // namespace market
