/*
 * Puts a gear button in the corner of the safe area and builds the settings layer it opens: a
 * dimmed backdrop, a card with a title and close button, and three switches. One SettingsPanel on
 * the gear ties them together: each button's listener holds a Ref to it and calls Open, Close or
 * Flip. The panel is handed the switches, the layer and the card during the build, and the layer
 * is turned off last.
 */
#include "content/settings_content.h"

#include <array>

#include "content/level_building.h"
#include "content/ui_icons.h"
#include "core/settings_panel.h"
#include "platform/sprite_shapes.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/text.h"

namespace market {
namespace {

using level::Create;
using level::FillParent;
using level::FitHost;
using level::OverlayLabel;
using level::Picture;
using level::Widget;
using platform::Color;
using platform::GameObject;
using platform::Ref;
using platform::Scene;
using platform::Vec2;

// Used both for the fitting host and for the card inside it, so the two sizes stay equal.
constexpr Vec2 kCardSize{760.0f, 700.0f};
const Color kCard{0.96f, 0.93f, 0.86f, 1.0f};
const Color kInk{0.16f, 0.17f, 0.24f, 1.0f};
const Color kCloseRed{0.80f, 0.18f, 0.16f, 1.0f};

// `act` is a plain function pointer, so the lambdas passed in must capture nothing; the panel
// reaches them as the argument. The Ref is tested at each tap, so a tap does nothing once it is
// empty.
platform::Button& Tap(GameObject& object, Ref<SettingsPanel> panel, void (*act)(SettingsPanel&)) {
  auto& button = object.AddComponent<platform::Button>();
  button.onClick.AddListener([panel, act] {
    if (panel) act(*panel);
  });
  return button;
}

// `y` is measured from the card's middle, since the label and the button are both anchored at half
// height.
void AddSwitch(Scene& scene, GameObject& card, SettingsPanel& panel, Setting setting,
               const char* name, float y) {
  auto& label = OverlayLabel(scene, name, card, {0.0f, 0.5f}, {230.0f, y}, {340.0f, 90.0f}, 52.0f);
  label.SetText(name);
  label.color = kInk;
  label.alignment = platform::TextAlignment::Left;
  GameObject& button = Widget(scene, (std::string(name) + " Switch").c_str(), card, {1.0f, 0.5f},
                              {-160.0f, y}, {220.0f, level::kSmallestTouch});
  auto& back = Picture(button, platform::MakeRoundedRectSprite("Switch", 96, 96, 48));
  auto& state =
      OverlayLabel(scene, "State", button, {0.5f, 0.5f}, Vec2(0.0f), {200.0f, 90.0f}, 48.0f);
  // The state label is given no text here; the panel receives it with the backing picture and the
  // setting they belong to.
  panel.switches.push_back({setting, back, state});
  Ref<SettingsPanel> owner(panel);
  button.AddComponent<platform::Button>().onClick.AddListener([owner, setting] {
    if (owner) owner->Flip(setting);
  });
}

}  // namespace

// The layer hangs from `canvas`, not `safeArea`, so the dim also covers the screen's edges; the
// card then needs a safe area of its own.
void BuildSettings(Scene& scene, GameObject& canvas, GameObject& safeArea) {
  GameObject& gear = Widget(scene, "Settings Button", safeArea, {1.0f, 1.0f}, {-90.0f, -90.0f},
                            Vec2(level::kSmallestTouch));
  Picture(gear, platform::MakeCircleSprite("Gear Back", 128, {0.12f, 0.14f, 0.24f, 1.0f}));
  Picture(Widget(scene, "Gear", gear, {0.5f, 0.5f}, Vec2(0.0f), Vec2(0.7f * level::kSmallestTouch)),
          icons::Gear(), level::Press::PassedThrough);
  // Kept on the gear because the layer is inactive while the settings are closed.
  auto& panel = gear.AddComponent<SettingsPanel>();
  Ref<SettingsPanel> owner(panel);
  Tap(gear, owner, [](SettingsPanel& p) { p.Open(); });

  // The layer covers the whole screen: a tap on the dim around the card closes it, and nothing
  // reaches the touch area below while it is open.
  GameObject& layer = Create(scene, "Settings", &canvas);
  FillParent(layer);
  GameObject& dim = Create(scene, "Settings Dim", &layer);
  FillParent(dim);
  dim.AddComponent<platform::Image>().color = {0.04f, 0.05f, 0.10f, 0.6f};
  Tap(dim, owner, [](SettingsPanel& p) { p.Close(); });

  GameObject& safe = Create(scene, "Settings Safe Area", &layer);
  safe.AddComponent<platform::SafeArea>();
  GameObject& host = FitHost(scene, "Settings Fit", safe, kCardSize, 30.0f);
  GameObject& card = Widget(scene, "Settings Panel", host, {0.5f, 0.5f}, Vec2(0.0f), kCardSize);
  Picture(card, platform::MakeRoundedRectSprite("Settings Back", 128, 128, 40, kCard));
  auto& title =
      OverlayLabel(scene, "Title", card, {0.5f, 1.0f}, {0.0f, -90.0f}, {400.0f, 100.0f}, 68.0f);
  title.SetText("SETTINGS");
  title.color = kInk;

  GameObject& close =
      Widget(scene, "Close", card, {1.0f, 1.0f}, {-90.0f, -90.0f}, Vec2(level::kSmallestTouch));
  Picture(close, platform::MakeCircleSprite("Close", 64, kCloseRed));
  OverlayLabel(scene, "Close Mark", close, {0.5f, 0.5f}, Vec2(0.0f), {100.0f, 100.0f}, 56.0f)
      .SetText("X");
  Tap(close, owner, [](SettingsPanel& p) { p.Close(); });

  // Rows are 150 apart, as is the title from the first: its centre is 350 - 90 = 260 above the
  // middle. A fourth row would fall at -340, almost on the card's bottom edge at -350.
  AddSwitch(scene, card, panel, Setting::Music, "MUSIC", 110.0f);
  AddSwitch(scene, card, panel, Setting::Sounds, "SOUNDS", -40.0f);
  AddSwitch(scene, card, panel, Setting::Vibration, "VIBRATION", -190.0f);
  panel.panel = layer;
  panel.card = card;
  layer.SetActive(false);
}

}  // namespace market
