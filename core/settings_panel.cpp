/*
 * Shows the stored settings as switches and flips them, keeping no copy of its own: every label
 * and colour is read back through GameSettings.
 */
#include "core/settings_panel.h"

#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace market {

platform::Ref<SettingsPanel> SettingsPanel::Instance;

void SettingsPanel::Awake() {
  Instance = this;
}

void SettingsPanel::OnDestroy() {
  // Cleared only if it still points here, so a panel that woke later keeps its place.
  if (Instance.Get() == this) Instance = {};
}

bool SettingsPanel::isOpen() const {
  return panel && panel->activeSelf();
}

void SettingsPanel::Open() {
  // Refreshed before the panel appears, since a setting may have changed while it was closed.
  for (const Switch& s : switches)
    Show(s);
  if (panel) panel->SetActive(true);
}

void SettingsPanel::Close() {
  if (panel) panel->SetActive(false);
}

void SettingsPanel::Flip(Setting setting) {
  GameSettings::Set(setting, !GameSettings::IsOn(setting));
  for (const Switch& s : switches)
    if (s.setting == setting) Show(s);
}

void SettingsPanel::Show(const Switch& s) const {
  const bool on = GameSettings::IsOn(s.setting);
  if (s.back) s.back->color = on ? kOnColor : kOffColor;
  if (s.state) s.state->SetText(on ? "ON" : "OFF");
}

}  // namespace market
