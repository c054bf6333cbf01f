/*
 * Drives panels, health bar, level title, virtual cameras and buttons together in a small scene
 * built by ScreensWorld. A test changes the UI state or clicks a button, runs some frames at 60
 * per second, and then reads panel activity, bar width, camera priority or the scale of the
 * transition's hole. A Next or Restart button has its work done behind the transition, while the
 * screen is covered; Start and None act at once. The objects belong to the engine's scene, so the
 * pointers hold as long as the world lives.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "persistence/stored_keys.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/sprite_mask.h"
#include "platform/sprite_renderer.h"
#include "platform/sprite_shapes.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/virtual_camera.h"
#include "screens/camera_system.h"
#include "screens/level_manager.h"
#include "screens/level_title.h"
#include "screens/level_transition_effect.h"
#include "screens/panel.h"
#include "screens/player_health_bar.h"
#include "screens/switch_panel_button.h"
#include "screens/ui_manager.h"

namespace market {
namespace {

using platform::GameObject;
using Action = SwitchPanelButton::LevelManagerAction;

constexpr double kFrame = 1.0 / 60.0;

// Four panels, a bar on the playing one, a titled win panel, two levels, a camera with the level
// transition and, unless told otherwise, a virtual camera per state.
class ScreensWorld {
 public:
  // The construction scope lasts for the whole constructor, so components start up after their
  // fields and children are in place. Without it a component could start before the panels,
  // cameras or levels it refers to exist. Passing false leaves cameras null, and such a test must
  // not use it.
  explicit ScreensWorld(bool withCameras = true) {
    platform::Scene& scene = engine.scene();
    platform::Scene::Construction build(scene);
    auto& levels = scene.Create("Level Manager").AddComponent<LevelManager>();
    // Two levels are enough to tell a step from a restart: with nothing stored Meadow is built,
    // and one finished level leads to Beach.
    for (const char* name : {"Meadow", "Beach"})
      levels.Levels.push_back(
          {.LevelPrefab = platform::Prefab(name, [](GameObject&) {}), .SkyboxMaterial = nullptr});

    GameObject& canvas = scene.Create("Screens");
    canvas.AddComponent<platform::Canvas>();
    ui = &canvas.AddComponent<UIManager>();
    // MakePanel hangs the panel under ui, so ui must be set first. The start panel alone is not
    // hidden at start, which matches the initial Start state.
    ui->_startPanel = MakePanel("Start Panel", false);
    ui->_processPanel = MakePanel("Process Panel", true);
    ui->_winPanel = MakePanel("Win Panel", true);
    ui->_failPanel = MakePanel("Fail Panel", true);

    GameObject& bar = scene.Create("Bar");
    bar.transform().SetParent(&ui->_processPanel->transform(), false);
    // Zero width is the slid-out position, from which entering Process has to bring the bar to 1.
    bar.transform().SetLocalScale({0.0f, 1.0f, 1.0f});
    bar.AddComponent<platform::Slider>();
    healthBar = &bar.AddComponent<PlayerHealthBar>();

    GameObject& titleObject = scene.Create("Title");
    titleObject.transform().SetParent(&ui->_winPanel->transform(), false);
    titleText = &titleObject.AddComponent<platform::Text>();
    title = &titleObject.AddComponent<LevelTitle>();
    title->_titleTextBeforeNum = "LEVEL";
    title->_titleTextAfterNum = "";

    GameObject& view = scene.Create("Main Camera");
    camera = &view.AddComponent<platform::Camera>();
    camera->nearClipPlane = 0.5f;
    GameObject& effect = scene.Create("Transition");
    transition = &effect.AddComponent<LevelTransitionEffect>();
    auto& back = scene.Create("Cover").AddComponent<platform::SpriteRenderer>();
    back.sprite = platform::MakeRoundedRectSprite("Cover", 100, 100, 0);
    back.gameObject().transform().SetParent(&effect.transform(), false);
    auto& hole = scene.Create("Hole").AddComponent<platform::SpriteMask>();
    hole.gameObject().transform().SetParent(&effect.transform(), false);
    transition->_back = back;
    transition->_hole = hole;

    if (withCameras) {
      cameras = &scene.Create("Camera System").AddComponent<CameraSystem>();
      // The camera of the current state carries priority 1 and the others 0; these values match
      // the Start state.
      cameras->_startCamera = VirtualCamera(1);
      cameras->_processCamera = VirtualCamera(0);
      cameras->_winCamera = VirtualCamera(0);
      cameras->_failCamera = VirtualCamera(0);
    }
  }

  // The component is added outside the constructor's scope and gets its fields afterwards, so they
  // have to be read when the click comes. The button is returned so that a test can call Click
  // without simulating a touch.
  platform::Button& Button(UIState state, CameraState camera, Action action) {
    GameObject& object = engine.scene().Create("Button");
    auto& button = object.AddComponent<platform::Button>();
    auto& onClick = object.AddComponent<SwitchPanelButton>();
    onClick._onClickState = state;
    onClick._cameraState = camera;
    onClick._levelManagerAction = action;
    return button;
  }

  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest frame. 0.45f lies just below 0.45 and divides to slightly
    // under 27 frames, which a plain cast would cut to 26; 0.27 gives 16.2 and runs 16.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
      engine.Step(kFrame);
  }

  // The question mark stands for no level or several at once, so a rebuild that left the old copy
  // behind would fail the name check.
  std::string Level() const {
    const auto& children = LevelManager::Default->transform().children();
    return children.size() == 1 ? children.front()->gameObject().name : "?";
  }
  // Reads the object's own active switch, not its alpha: a panel that is still fading out counts
  // as shown.
  static bool Shown(const platform::Ref<Panel>& panel) { return panel->gameObject().activeSelf(); }
  float BarWidth() const { return healthBar->transform().localScale().x; }
  // 1 is an open screen and 0 a fully covered one.
  float Hole() const { return transition->_hole->transform().localScale().x; }
  int Priority(const platform::Ref<platform::VirtualCamera>& c) const { return c->priority; }

  platform::Engine engine;
  UIManager* ui = nullptr;
  CameraSystem* cameras = nullptr;
  PlayerHealthBar* healthBar = nullptr;
  LevelTitle* title = nullptr;
  platform::Text* titleText = nullptr;
  platform::Camera* camera = nullptr;
  LevelTransitionEffect* transition = nullptr;

 private:
  // Nothing here sets _group although the tests read it, so the panel has to fill it in itself;
  // the CanvasGroup is already on the object when the Panel is added.
  Panel& MakePanel(const char* name, bool hideOnStart) {
    GameObject& object = engine.scene().Create(name);
    object.transform().SetParent(&ui->transform(), false);
    object.AddComponent<platform::CanvasGroup>();
    auto& panel = object.AddComponent<Panel>();
    panel._hideOnStart = hideOnStart;
    return panel;
  }
  platform::VirtualCamera& VirtualCamera(int priority) {
    auto& vcam = engine.scene().Create("Virtual Camera").AddComponent<platform::VirtualCamera>();
    vcam.priority = priority;
    return vcam;
  }
};

TEST(ScreenStateTest, SameStateAgainChangesNothing) {
  ScreensWorld world;
  world.Run(0.1f);
  int events = 0;
  // Added after the first frames, so that whatever start-up reports is not counted.
  world.ui->OnStateChanged.AddListener([&](UIState, UIState) { ++events; });
  world.ui->SetCurentState(UIState::Start);
  world.cameras->SetCurentState(CameraState::Start);
  world.Run(0.5f);
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(ScreensWorld::Shown(world.ui->_startPanel));
  EXPECT_FLOAT_EQ(world.ui->_startPanel->_group->alpha, 1.0f);
  EXPECT_EQ(world.Priority(world.cameras->_startCamera), 1);
}

TEST(ScreenStateTest, StartToProcessShowsPlayHidesStartAndSlidesTheBarIn) {
  ScreensWorld world;
  world.Run(0.1f);
  EXPECT_FALSE(ScreensWorld::Shown(world.ui->_processPanel)) << "hidden from the start";
  std::vector<std::pair<UIState, UIState>> reported;
  // Fail is neither the old nor the new state, so the check below cannot pass unless the listener
  // has run.
  UIState seenDuring = UIState::Fail;
  world.ui->OnStateChanged.AddListener([&](UIState from, UIState to) {
    reported.emplace_back(from, to);
    seenDuring = world.ui->CurentState();
  });
  world.ui->SetCurentState(UIState::Process);
  EXPECT_EQ(reported,
            (std::vector<std::pair<UIState, UIState>>{{UIState::Start, UIState::Process}}));
  EXPECT_EQ(seenDuring, UIState::Start) << "listeners still read the old state";
  EXPECT_TRUE(ScreensWorld::Shown(world.ui->_processPanel));
  EXPECT_FALSE(world.ui->_startPanel->_group->blocksRaycasts) << "a hiding panel lets touches by";
  // 18 frames are enough for both fades. The bar is checked after 0.6 seconds in total, the same
  // time it later gets to slide out.
  world.Run(0.3f);
  EXPECT_FALSE(ScreensWorld::Shown(world.ui->_startPanel)) << "off once faded out";
  EXPECT_FLOAT_EQ(world.ui->_processPanel->_group->alpha, 1.0f);
  world.Run(0.3f);
  EXPECT_FLOAT_EQ(world.BarWidth(), 1.0f);

  world.ui->SetCurentState(UIState::Win);
  world.Run(0.6f);
  EXPECT_FLOAT_EQ(world.BarWidth(), 0.0f) << "slid out when play ends";
}

TEST(ScreenStateTest, WinToFailLeavesTheBarAlone) {
  ScreensWorld world;
  world.Run(0.1f);
  world.ui->SetCurentState(UIState::Win);
  // 0.4 is neither end of the slide, so a slide towards 0 or 1 started by the change from Win to
  // Fail would show.
  world.healthBar->transform().SetLocalScale({0.4f, 1.0f, 1.0f});
  world.ui->SetCurentState(UIState::Fail);
  world.Run(0.6f);
  EXPECT_FLOAT_EQ(world.BarWidth(), 0.4f);
}

TEST(ScreenStateTest, BarValueAnimatesAndAStateChangeStopsIt) {
  ScreensWorld world;
  world.Run(0.1f);
  world.healthBar->Init(50.0f);
  EXPECT_FLOAT_EQ(world.healthBar->_slider->maxValue(), 50.0f);
  EXPECT_FLOAT_EQ(world.healthBar->_slider->value(), 50.0f);
  // 15 frames take the value from 50 to 10. The second change is cut short after 3 frames, and the
  // 18 frames that follow would have been enough to reach 40 had it gone on.
  world.healthBar->ChangeValue(10.0f);
  world.Run(0.25f);
  EXPECT_FLOAT_EQ(world.healthBar->_slider->value(), 10.0f);
  world.healthBar->ChangeValue(40.0f);
  world.Run(0.05f);
  world.ui->SetCurentState(UIState::Process);
  const float stopped = world.healthBar->_slider->value();
  world.Run(0.3f);
  EXPECT_FLOAT_EQ(world.healthBar->_slider->value(), stopped);
  EXPECT_LT(stopped, 40.0f);
}

// A panel shown again while it still fades out stays shown: the old fade must not switch it off.
TEST(ScreenStateTest, PanelShownAgainWhileFadingOutStaysShown) {
  ScreensWorld world;
  world.Run(0.1f);
  world.ui->SetCurentState(UIState::Win);
  world.Run(0.3f);
  // The win panel begins to fade out here and is called back 6 frames later. The 30 frames after
  // that outlast the old fade, so if its end still switched the panel off, that would have
  // happened before the checks.
  world.ui->SetCurentState(UIState::Fail);
  world.Run(0.1f);
  world.ui->SetCurentState(UIState::Win);
  world.Run(0.5f);
  EXPECT_TRUE(ScreensWorld::Shown(world.ui->_winPanel));
  EXPECT_FLOAT_EQ(world.ui->_winPanel->_group->alpha, 1.0f);
  EXPECT_TRUE(world.ui->_winPanel->_group->blocksRaycasts);
}

// A Next click closes the screen for half a second, steps the level and both states while covered,
// then opens for half a second. The checks fall 15, 31 and 61 frames after the click: in the
// middle of closing, right after full cover, and just past the end.
TEST(ScreenButtonTest, NextClosesAdvancesBuildsSwitchesAndOpens) {
  ScreensWorld world;
  world.Run(0.1f);
  world.ui->SetCurentState(UIState::Win);
  world.cameras->SetCurentState(CameraState::Win);
  world.Button(UIState::Process, CameraState::Process, Action::Next).Click();
  world.Run(0.25f);
  EXPECT_GT(world.Hole(), 0.0f);
  EXPECT_LT(world.Hole(), 1.0f) << "closing";
  EXPECT_EQ(world.Level(), "Meadow") << "nothing changes before the screen is covered";
  EXPECT_EQ(world.ui->CurentState(), UIState::Win);
  world.Run(0.27f);
  EXPECT_LT(world.Hole(), 0.01f) << "covered, and just opening again";
  // The stored count goes from 0 to 1, which is also the index of Beach.
  EXPECT_EQ(platform::Prefs::GetInt(keys::kCurrentLevelCount), 1);
  EXPECT_EQ(world.Level(), "Beach");
  EXPECT_EQ(world.ui->CurentState(), UIState::Process);
  EXPECT_EQ(world.cameras->CurentState(), CameraState::Process);
  EXPECT_EQ(world.Priority(world.cameras->_processCamera), 1);
  // The old camera must drop to 0 as the new one rises; with both at 1 the priorities would no
  // longer say which is in charge.
  EXPECT_EQ(world.Priority(world.cameras->_winCamera), 0);
  world.Run(0.5f);
  EXPECT_FLOAT_EQ(world.Hole(), 1.0f) << "open again a second after the tap";
  EXPECT_FALSE(world.transition->_back->enabled()) << "an open cover is not drawn";
}

TEST(ScreenButtonTest, RestartRebuildsTheLevelBehindTheTransition) {
  ScreensWorld world;
  world.Run(0.1f);
  // Meadow is rebuilt under the same name, so this reference tells the old copy from the new. It
  // still holds 27 frames after the click, before the cover closes at about 30, and is empty at
  // 33.
  platform::Ref<GameObject> before(LevelManager::Default->transform().GetChild(0).gameObject());
  world.Button(UIState::Process, CameraState::Process, Action::Restart).Click();
  world.Run(0.45f);
  EXPECT_TRUE(before);
  world.Run(0.1f);
  EXPECT_FALSE(before) << "built again";
  EXPECT_EQ(world.Level(), "Meadow");
  // A restart is not a finished level, so no count is written.
  EXPECT_FALSE(platform::Prefs::HasKey(keys::kCurrentLevelCount));
}

TEST(ScreenButtonTest, StartAndNoneSwitchAtOnce) {
  for (const Action action : {Action::Start, Action::None}) {
    // A fresh world for each action keeps the first click from hiding the second: setting Fail
    // when the state is already Fail would change nothing.
    ScreensWorld world;
    world.Run(0.1f);
    int started = 0;
    LevelManager::Default->OnLevelStarted.AddListener([&] { ++started; });
    // The panel state is Fail and the camera state Win, so a mix-up of the two fields would show.
    world.Button(UIState::Fail, CameraState::Win, action).Click();
    EXPECT_EQ(world.ui->CurentState(), UIState::Fail);
    EXPECT_EQ(world.cameras->CurentState(), CameraState::Win);
    EXPECT_EQ(started, action == Action::Start ? 1 : 0);
    EXPECT_FLOAT_EQ(world.Hole(), 1.0f) << "no transition";
  }
}

TEST(ScreenButtonTest, WithoutACameraSystemButtonsOnlySwitchPanels) {
  ScreensWorld world(false);
  // Default is static and can outlive a world, so it is cleared to make certain that the button
  // finds no camera system.
  CameraSystem::Default = nullptr;
  world.Run(0.1f);
  world.Button(UIState::Win, CameraState::Win, Action::None).Click();
  EXPECT_EQ(world.ui->CurentState(), UIState::Win);
  EXPECT_TRUE(ScreensWorld::Shown(world.ui->_winPanel));
}

TEST(LevelTitleTest, ShowsTheLevelNumberEachTimeItsPanelIsShown) {
  ScreensWorld world;
  world.Run(0.1f);
  world.ui->SetCurentState(UIState::Win);
  EXPECT_EQ(world.titleText->text(), "LEVEL 1 ") << "one space each side, even before nothing";
  LevelManager::Default->NextLevel();
  // NextLevel raised the count while the win panel was open. Leaving for Process and waiting lets
  // the panel fade out, so the return to Win is a real showing that reads the new number.
  world.ui->SetCurentState(UIState::Process);
  world.Run(0.5f);
  world.ui->SetCurentState(UIState::Win);
  EXPECT_EQ(world.titleText->text(), "LEVEL 2 ");
  world.title->_titleTextBeforeNum = "";
  world.title->_titleTextAfterNum = "DONE";
  // The state is already Win and setting it again would do nothing, so the panel is shown
  // directly. Even an open panel then makes the title rebuild its text from the changed parts.
  world.ui->_winPanel->ShowPanel();
  EXPECT_EQ(world.titleText->text(), " 2 DONE");
}

}  // namespace
}  // namespace market
