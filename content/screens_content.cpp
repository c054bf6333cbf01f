#include "content/screens_content.h"

#include <string>

#include "content/level_building.h"
#include "platform/camera_brain.h"
#include "platform/sprite_mask.h"
#include "platform/sprite_renderer.h"
#include "platform/sprite_shapes.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/text.h"
#include "platform/virtual_camera.h"
#include "screens/camera_system.h"
#include "screens/launch_title.h"
#include "screens/level_title.h"
#include "screens/level_transition_effect.h"
#include "screens/panel.h"
#include "screens/switch_panel_button.h"
#include "screens/ui_manager.h"

namespace market {
namespace {

using level::Create;
using level::FillParent;
using level::Rect;
using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::Vec3;
using Action = SwitchPanelButton::LevelManagerAction;

// Above the market's own overlay (counter, stick, upgrade panel).
constexpr int kScreensSortingOrder = 10;
const Color kTitleColor{1.0f, 0.97f, 0.88f, 1.0f};
// Deep enough that the white caption on it reads at 4.5:1 or better.
const Color kButtonColor{0.10f, 0.50f, 0.18f, 1.0f};
const Color kShade{0.06f, 0.08f, 0.16f, 0.55f};
const Color kBand{0.06f, 0.08f, 0.16f, 0.5f};
// Won or failed, the camera moves in this far along its view towards the player.
constexpr float kCloseUpDistance = 6.0f;

Panel& MakePanel(Scene& scene, const char* name, GameObject& canvas, bool hideOnStart) {
  GameObject& object = Create(scene, name, &canvas);
  FillParent(object);
  object.AddComponent<platform::CanvasGroup>();
  auto& panel = object.AddComponent<Panel>();
  panel._hideOnStart = hideOnStart;
  return panel;
}

void Title(Scene& scene, GameObject& parent, float y, const char* before, const char* after) {
  // A dark band behind the words, so they read over a bright wall as well as over the grass.
  GameObject& band = Create(scene, "Title Band", &parent);
  Rect(band, {0.5f, 1.0f}, {0.0f, y}, {1020.0f, 170.0f});
  auto& back = band.AddComponent<platform::Image>();
  back.sprite = platform::MakeRoundedRectSprite("Title Band", 128, 128, 60, kBand);
  back.raycastTarget = false;
  GameObject& object = Create(scene, "Level Title", &parent);
  Rect(object, {0.5f, 1.0f}, {0.0f, y}, {1000.0f, 160.0f});
  auto& label = object.AddComponent<platform::Text>();
  label.fontSize = 96.0f;
  label.color = kTitleColor;
  auto& title = object.AddComponent<LevelTitle>();
  title._titleTextBeforeNum = before;
  title._titleTextAfterNum = after;
}

platform::Button& MakeButton(Scene& scene, GameObject& parent, const char* name,
                             const char* caption, float y, UIState state, CameraState camera,
                             Action action) {
  GameObject& object = Create(scene, name, &parent);
  Rect(object, {0.5f, 0.0f}, {0.0f, y}, {520.0f, 170.0f});
  object.AddComponent<platform::Image>().sprite =
      platform::MakeRoundedRectSprite(std::string(name) + " Back", 128, 128, 48, kButtonColor);
  auto& button = object.AddComponent<platform::Button>();
  GameObject& text = Create(scene, "Caption", &object);
  FillParent(text);
  auto& label = text.AddComponent<platform::Text>();
  label.SetText(caption);
  label.fontSize = 80.0f;
  auto& onClick = object.AddComponent<SwitchPanelButton>();
  onClick._onClickState = state;
  onClick._cameraState = camera;
  onClick._levelManagerAction = action;
  return button;
}

// A light title over the market as it opens: the level's name at the top and a play button, clear
// of notches. It takes no touch (the first one reaches the stick) and steps aside on it, or by
// itself.
Panel& LaunchPanel(Scene& scene, GameObject& canvas) {
  Panel& panel = MakePanel(scene, "Start Panel", canvas, false);
  GameObject& content = Create(scene, "Title Content", &panel.gameObject());
  content.AddComponent<platform::SafeArea>();
  content.AddComponent<platform::CanvasGroup>().blocksRaycasts = false;
  Title(scene, content, -330.0f, "DAY", "AT THE MARKET");
  auto& launch = panel.gameObject().AddComponent<LaunchTitle>();
  launch.playButton = MakeButton(scene, content, "Play Button", "PLAY", 260.0f, UIState::Process,
                                 CameraState::Process, Action::Start);
  return panel;
}

// A won or failed level: the world shaded behind a title and one button. It holds the touches
// while shown, so the market waits behind it.
Panel& EndPanel(Scene& scene, GameObject& canvas, const char* name, const char* after,
                const char* button, const char* caption, Action action) {
  Panel& panel = MakePanel(scene, name, canvas, true);
  panel.gameObject().AddComponent<platform::Image>().color = kShade;
  // The shade covers the whole screen; the title and the button keep clear of notches.
  GameObject& safe = Create(scene, "Safe Area", &panel.gameObject());
  safe.AddComponent<platform::SafeArea>();
  Title(scene, safe, -520.0f, "LEVEL", after);
  MakeButton(scene, safe, button, caption, 420.0f, UIState::Process, CameraState::Process, action);
  return panel;
}

void BuildPanels(Scene& scene) {
  GameObject& canvas = Create(scene, "Screens");
  canvas.AddComponent<platform::Canvas>().sortingOrder = kScreensSortingOrder;
  auto& screens = canvas.AddComponent<UIManager>();
  screens._startPanel = LaunchPanel(scene, canvas);
  screens._processPanel = MakePanel(scene, "Process Panel", canvas, true);
  screens._winPanel =
      EndPanel(scene, canvas, "Win Panel", "COMPLETE", "Next Button", "NEXT", Action::Next);
  screens._failPanel =
      EndPanel(scene, canvas, "Fail Panel", "FAILED", "Restart Button", "RESTART", Action::Restart);
}

platform::VirtualCamera& Placement(Scene& scene, const char* name, GameObject& view, int priority,
                                   float closer) {
  GameObject& object = Create(
      scene, name, view.transform().parent() ? &view.transform().parent()->gameObject() : nullptr);
  const platform::Transform& from = view.transform();
  object.transform().SetLocalPosition(from.localPosition() +
                                      from.localRotation() * platform::kForward * closer);
  object.transform().SetLocalRotation(from.localRotation());
  auto& camera = object.AddComponent<platform::VirtualCamera>();
  camera.priority = priority;
  camera.useCameraPlacement = closer == 0.0f;
  return camera;
}

// The start and playing screens leave the camera to its rig (the follow and the tutorial's tours
// run unchanged); won and failed move in closer.
void BuildCameras(Scene& scene, GameObject& view) {
  view.AddComponent<platform::CameraBrain>();
  auto& cameras = Create(scene, "Camera System").AddComponent<CameraSystem>();
  cameras._startCamera = Placement(scene, "Start Camera", view, 1, 0.0f);
  cameras._processCamera = Placement(scene, "Process Camera", view, 0, 0.0f);
  cameras._winCamera = Placement(scene, "Win Camera", view, 0, kCloseUpDistance);
  cameras._failCamera = Placement(scene, "Fail Camera", view, 0, kCloseUpDistance);
}

// A dark cover with a round hole that is open (wider than the cover) at rest.
void BuildTransition(Scene& scene) {
  GameObject& effect = Create(scene, "Level Transition");
  auto& transition = effect.AddComponent<LevelTransitionEffect>();
  auto& back = Create(scene, "Cover", &effect).AddComponent<platform::SpriteRenderer>();
  back.sprite =
      platform::MakeRoundedRectSprite("Transition Cover", 100, 100, 0, {0.08f, 0.10f, 0.20f, 1.0f});
  back.maskInteraction = platform::SpriteMaskInteraction::VisibleOutsideMask;
  auto& hole = Create(scene, "Hole", &effect).AddComponent<platform::SpriteMask>();
  // 1.5 units across: the unit cover's corners lie inside it.
  hole.sprite = platform::MakeCircleSprite("Transition Hole", 150);
  transition._back = back;
  transition._hole = hole;
}

}  // namespace

void BuildScreens(Scene& scene, Level market, GameObject& view) {
  auto& levels = Create(scene, "Level Manager").AddComponent<LevelManager>();
  levels.Levels = {std::move(market)};
  BuildPanels(scene);
  BuildCameras(scene, view);
  BuildTransition(scene);
}

}  // namespace market
