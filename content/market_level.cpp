#include "content/market_level.h"

#include <array>
#include <memory>

#include "content/celebration.h"
#include "content/customers_content.h"
#include "content/level_building.h"
#include "content/market_art.h"
#include "content/market_building.h"
#include "content/market_sounds.h"
#include "content/screens_content.h"
#include "content/settings_content.h"
#include "content/stations_content.h"
#include "content/tutorial_content.h"
#include "content/ui_icons.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/money_gain_effect.h"
#include "core/scriptable_initializer.h"
#include "core/ui_money.h"
#include "customers/parking.h"
#include "persistence/save_data_manager.h"
#include "platform/animation_clip.h"
#include "platform/animator.h"
#include "platform/animator_controller.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/curve.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/render_settings.h"
#include "platform/rigidbody.h"
#include "platform/skinned_mesh_renderer.h"
#include "platform/sprite_renderer.h"
#include "platform/sprite_shapes.h"
#include "platform/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/orientation_placement.h"
#include "platform/ui/pointer_area.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/text.h"
#include "player/camera_controller.h"
#include "player/player_controller.h"
#include "player/screen_fit_view.h"
#include "player/stick_controller.h"
#include "stations/buy_place.h"
#include "stations/food_register.h"

namespace market {
namespace {

using level::Create;
using level::OverlayLabel;
using level::Picture;
using level::Press;
using level::Rect;
using level::Share;
using level::Show;
using level::Volume;
using level::Widget;

using platform::Color;
using platform::GameObject;
using platform::Ref;
using platform::Scene;
using platform::Vec2;
using platform::Vec3;

// The building stands with its length along world x; its own +z is the right wing.
constexpr Vec3 kMarketPosition{-7.48f, 0.0f, 6.0f};
const Vec3 kPlayerStart{0.0f, 0.0f, -2.0f};

// How the camera frames the player. Tall phones set the measure: at a fixed vertical field the
// player keeps the same share of the screen's height on every shape, and a narrow screen simply
// sees less across, the market round the player rather than the lot and the trees.
struct Framing {
  Vec3 offset;  // from the player to the camera rig: steep, so far trees take little of the view
  float verticalFov;       // degrees
  float minHorizontalFov;  // degrees; only screens narrower than about 9:26 open the view up
  float lift;  // degrees the camera looks above the player, who stands a little low on the screen
};
constexpr Framing kFraming{
    .offset = {0.0f, 18.5f, -9.7f}, .verticalFov = 44.0f, .minHorizontalFov = 16.0f, .lift = 3.0f};
// The gap in the market's front wall, straight ahead of the player's start.
const Vec3 kDoor{0.0f, 0.0f, 2.0f};

GameObject& Solid(Scene& scene, const char* name, GameObject& parent, Vec3 at, Vec3 center,
                  Vec3 size) {
  GameObject& volume = Create(scene, name, &parent, at);
  Volume(volume, center, size, false);
  return volume;
}

std::shared_ptr<GameData> MarketData() {
  auto data = std::make_shared<GameData>();
  data->servicedTimeUpgradeSprite = icons::ServicedTime();
  data->cashierCountUpgradeSprite = icons::Cashier();
  data->itemPriceUpgradeSprite = icons::ItemPrice();
  data->parkingPlaceCountUpgradeSprite = icons::ParkingPlaces();
  data->parkingAdvertisingUpgradeSprite = icons::Advertising();
  data->boostArrow = platform::Prefab("Boost Arrow", [](GameObject& root) {
    auto& renderer = root.AddComponent<platform::MeshRenderer>();
    renderer.mesh = Share(art::BoostArrow());
    renderer.castShadows = false;
  });
  data->camOffset = kFraming.offset;
  data->playerSpeed = 5.5f;           // a brisk walk across the 15 m market in about 3 s
  data->playerRotationSpeed = 12.0f;  // turns round in a fraction of a second
  data->boostAreaRange = 3.0f;
  data->carSpeed = 8.0f;
  data->cashRegisterCollectMoneyDelay = 0.12f;
  // The money pop overshoots a little before it settles.
  data->cashRegisterMoneySpawnCurve = platform::AnimationCurve(
      {{0.0f, 0.0f, 0.0f, 3.5f}, {0.7f, 1.12f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  data->moneyTakeAnimTime = 0.45f;
  data->moneyTakeAnimCurve =
      platform::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f, 0.0f}});
  return data;
}

struct Building {
  GameObject* root;
  GameManager::Layout layout;
  platform::SkinnedMeshRenderer* shell;
};

Building BuildMarket(Scene& scene) {
  Building b{};
  GameObject& root = Create(scene, "Market Hall", nullptr, kMarketPosition);
  root.transform().SetLocalRotation(platform::EulerDegrees({0.0f, 90.0f, 0.0f}));
  b.root = &root;

  auto wallMaterial = std::make_shared<platform::Material>("Market", platform::ShaderKind::Lit);
  auto& shell =
      Create(scene, "Market Building", &root).AddComponent<platform::SkinnedMeshRenderer>();
  shell.sharedMesh = Share(art::MarketShell());
  shell.SetSharedMaterial(wallMaterial);
  b.shell = &shell;

  // The front walls fade out while the camera looks into the market.
  auto fading =
      std::make_shared<platform::Material>("Market Front Walls", platform::ShaderKind::Transparent);
  fading->SetFloat("_Transparent", 1.0f);
  auto& frontWalls =
      Create(scene, "Market Front", &root).AddComponent<platform::SkinnedMeshRenderer>();
  frontWalls.sharedMesh = Share(art::MarketFrontWalls());
  frontWalls.SetSharedMaterial(fading);
  frontWalls.castShadows = false;
  b.layout.marketTransparentWallSMeshRenderer = frontWalls;
  b.layout.transparentMaterials = {fading};
  // Camera depth: solid where the player starts, fading over the last steps to the door and
  // clear as they pass it, so it never stands between the camera and the player.
  b.layout.transparentLerp = Vec2(-1.5f, 2.0f) + kFraming.offset.z;

  constexpr float kExtensionRoomDepth = -5.65f;  // with the left wing at its narrowest
  GameObject& room = Create(scene, "Extension Room", &root, {0.0f, 0.0f, kExtensionRoomDepth});
  Show(room, art::ExtensionRoom(), wallMaterial);

  // Blocking volumes. The long walls stretch from a pivot (their box lies on one side of it), so
  // a widening wing scales them along the building's length; the end walls move.
  const float back = -building::kDepth * 0.5f;
  const float front = building::kDepth * 0.5f;
  const float h = building::kWallHeight;
  constexpr float kRightEndPivot = 11.525f;  // the right end wall with its wing at its narrowest
  GameObject& walls = Create(scene, "Market Volumes", &root);
  GameObject& backRight = Solid(scene, "Back Wall Right", walls, {back, 0, 7.913f},
                                {0, h / 2, 3.7625f}, {0.4f, h, 7.525f});
  GameObject& frontRight = Solid(scene, "Front Wall Right", walls, {front, 0, 8.38f},
                                 {0, h / 2, 3.276f}, {0.4f, h, 6.552f});
  GameObject& endRight = Solid(scene, "Right End Wall", walls, {0, 0, kRightEndPivot},
                               {0, h / 2, 0.2f}, {building::kDepth, h, 0.4f});
  GameObject& backLeft = Solid(scene, "Back Wall Left", walls, {back, 0, 7.4f}, {0, h / 2, -5.375f},
                               {0.4f, h, 10.75f});
  GameObject& frontLeft = Solid(scene, "Front Wall Left", walls, {front, 0, 6.573f},
                                {0, h / 2, -4.9615f}, {0.4f, h, 9.923f});
  GameObject& endLeft = Solid(scene, "Left End Wall", walls, {0, 0, building::kLeftEnd},
                              {0, h / 2, -0.2f}, {building::kDepth, h, 0.4f});
  for (GameObject* v : {&backRight, &frontRight, &endRight, &backLeft, &frontLeft, &endLeft})
    b.layout.marketColliders.push_back(*v);

  using Follows = GameManager::WingPiece::Follows;
  // The right wing is at its narrowest at weight −30, so a stand bought at 0 already shows it
  // partly grown.
  b.layout.wings[GameManager::kRight] = {
      .narrowWeight = -30.0f,
      .wideWeight = 100.0f,
      .pieces = {{.object = backRight, .follows = Follows::Scale, .start = 0.48f, .end = 2.5f},
                 {.object = frontRight, .follows = Follows::Scale, .start = 0.48f, .end = 2.8f},
                 {.object = endRight,
                  .follows = Follows::Position,
                  .start = kRightEndPivot,
                  .end = 26.725f}}};
  b.layout.wings[GameManager::kLeft] = {
      .narrowWeight = 0.0f,
      .wideWeight = 180.0f,
      .pieces = {{.object = backLeft, .follows = Follows::Scale, .start = 1.0f, .end = 2.2f},
                 {.object = frontLeft, .follows = Follows::Scale, .start = 1.0f, .end = 2.3f},
                 {.object = endLeft,
                  .follows = Follows::Position,
                  .start = building::kLeftEnd,
                  .end = -16.25f},
                 {.object = room,
                  .follows = Follows::Position,
                  .start = kExtensionRoomDepth,
                  .end = -18.58f}}};
  // The right wing starts where a weight of 0 puts the shell's end.
  backRight.transform().SetLocalScale({1, 1, 0.946f});
  frontRight.transform().SetLocalScale({1, 1, 1.015f});
  endRight.transform().SetLocalPosition({0, 0, building::kRightEnd});
  // Closes the back between the two wings' pivots; it never moves.
  Solid(scene, "Back Wall Middle", walls, {back, 0, 7.2f}, {0, h / 2, 0.45f}, {0.4f, h, 0.9f});

  // Decorative stands wait inside each wing's future floor until the wing grows over them.
  const Color awnings[] = {{0.9f, 0.3f, 0.3f, 1},
                           {0.3f, 0.6f, 0.9f, 1},
                           {0.95f, 0.75f, 0.2f, 1},
                           {0.4f, 0.8f, 0.4f, 1},
                           {0.8f, 0.4f, 0.8f, 1}};
  GameObject& decor = Create(scene, "Decor Stands", &root);
  for (int i = 0; i < 5; ++i) {
    GameObject& stand = Create(scene, "Right Stand", &decor, {-1.8f, 0.0f, 12.5f + 2.8f * i});
    stand.transform().SetLocalRotation(platform::EulerDegrees({0.0f, -90.0f, 0.0f}));
    Show(stand, art::DecorStand(awnings[i]));
    stand.SetActive(false);
    b.layout.rightStands.push_back(stand);
  }
  for (int i = 0; i < 4; ++i) {
    GameObject& stand = Create(scene, "Left Stand", &decor, {-1.8f, 0.0f, -4.8f - 3.0f * i});
    stand.transform().SetLocalRotation(platform::EulerDegrees({0.0f, -90.0f, 0.0f}));
    Show(stand, art::DecorStand(awnings[(i + 2) % 5]));
    stand.SetActive(false);
    b.layout.leftStands.push_back(stand);
  }
  return b;
}

// Idle, walk and run, picked by "Move State"; the walk and run cycles put a foot down twice.
std::shared_ptr<const platform::AnimatorController> PlayerMotion() {
  using platform::AnimatorCondition;
  auto clip = [](const char* name, float length, bool steps) {
    auto c = std::make_shared<platform::AnimationClip>();
    c->name = name;
    c->length = length;
    if (steps) c->AddEvent(0.25f, "Step").AddEvent(0.75f, "Step");
    return c;
  };
  auto motion = std::make_shared<platform::AnimatorController>();
  motion->name = "Player";
  motion->parameters = {{"Move State", platform::AnimatorParameterType::Int, 0.0f},
                        {"Move Speed", platform::AnimatorParameterType::Float, 0.0f}};
  motion->states = {{"Idle", clip("Idle", 2.0f, false), 1.0f, ""},
                    {"Walk", clip("Walk", 0.9f, true), 1.0f, ""},
                    {"Run", clip("Run", 0.6f, true), 1.0f, ""}};
  int index = 0;
  for (const char* state : {"Idle", "Walk", "Run"}) {
    motion->transitions.push_back(
        {"",
         state,
         {{"Move State", AnimatorCondition::Mode::Equals, float(index++)}},
         0.12f,
         -1.0f});
  }
  return motion;
}

// Keeps its object under the target's feet, after everything has moved this frame.
class FollowOnTheFloor : public platform::Component {
 public:
  Ref<GameObject> target;
  void LateUpdate() override {
    if (target) transform().SetPosition(target->transform().position());
  }
};

GameObject& BuildPlayer(Scene& scene) {
  GameObject& player = Create(scene, "Player", nullptr, kPlayerStart);
  auto& controller = player.AddComponent<PlayerController>();
  auto& animator = player.AddComponent<platform::Animator>();
  animator.SetController(PlayerMotion());
  animator.BindEvent("Step", controller, [&controller] { controller.Step(); });
  // A small puff of dust at each footfall.
  auto& dust = Create(scene, "Step Dust", &player, {0.0f, 0.05f, 0.0f})
                   .AddComponent<platform::ParticleSystem>();
  dust.burstCount = 4;
  dust.startLifetime = 0.45f;
  dust.startSpeed = 0.8f;
  dust.startSize = 0.22f;
  dust.spreadAngle = 70.0f;
  dust.gravityModifier = 0.05f;
  dust.endSizeScale = 1.8f;
  dust.startColor = {0.85f, 0.78f, 0.65f, 0.8f};
  dust.endColor = {0.85f, 0.78f, 0.65f, 0.0f};
  controller.stepParticles = dust;
  player.AddComponent<platform::Rigidbody>();
  auto& body = player.AddComponent<platform::BoxCollider>();
  body.center = {0.0f, 0.9f, 0.0f};
  body.size = {0.7f, 1.8f, 0.7f};
  // Half a head taller than the customers: the market's owner stands out among them.
  GameObject& model = Create(scene, "Player Model", &player);
  model.transform().SetLocalScale(Vec3(1.08f));
  Show(model, art::PlayerFigure());
  // A soft ring round the feet that breathes a little: the player is found at a glance in a crowd.
  // It follows on its own, level on the floor, not leaning with the body's stride.
  GameObject& ring = Create(scene, "Player Ring");
  ring.AddComponent<FollowOnTheFloor>().target = player;
  GameObject& disc = Create(scene, "Ring", &ring, {0.0f, 0.06f, 0.0f});
  disc.transform().SetLocalRotation(platform::EulerDegrees({90.0f, 0.0f, 0.0f}));
  auto& ringSprite = disc.AddComponent<platform::SpriteRenderer>();
  ringSprite.sprite = art::SoftRing("Player Ring", 1.5f);
  ringSprite.color = {1.0f, 0.93f, 0.55f, 0.9f};
  platform::Tween::Scale(disc.transform(), Vec3(1.1f), 0.7f)
      .SetEase(platform::Ease::InOutSine)
      .SetLoops(-1, platform::LoopType::Yoyo)
      .SetOwner(disc);
  return player;
}

CameraController& BuildCamera(Scene& scene) {
  GameObject& rig = Create(scene, "Camera Rig");
  auto& controller = rig.AddComponent<CameraController>();
  controller.aheadSpeed = 2.5f;      // the lead builds up over about half a second
  controller.aheadStrength = 0.35f;  // and reaches a third of a second of travel
  GameObject& view = Create(scene, "Main Camera", &rig);
  auto& camera = view.AddComponent<platform::Camera>();
  view.transform().SetLocalRotation(platform::EulerDegrees({-kFraming.lift, 0.0f, 0.0f}));
  auto& fit = view.AddComponent<ScreenFitView>();
  fit.verticalFov = kFraming.verticalFov;
  fit.minHorizontalFov = kFraming.minHorizontalFov;
  camera.fieldOfView = fit.verticalFov;
  camera.nearClipPlane = 0.5f;
  camera.farClipPlane = 200.0f;
  return controller;
}

// A gold coin with a darker rim and a stamped face reads as money at a glance.
GameObject& Coin(Scene& scene, const char* name, GameObject& parent, Vec2 anchor, Vec2 at,
                 float size) {
  GameObject& coin = Widget(scene, name, parent, anchor, at, Vec2(size));
  Picture(coin, platform::MakeCircleSprite("Coin", 128, {0.93f, 0.62f, 0.10f, 1}),
          Press::PassedThrough);
  GameObject& face = Widget(scene, "Coin Face", coin, {0.5f, 0.5f}, Vec2(0.0f), Vec2(size * 0.78f));
  Picture(face, platform::MakeCircleSprite("Coin Face", 128, {1.0f, 0.84f, 0.25f, 1}),
          Press::PassedThrough);
  auto& mark = OverlayLabel(scene, "Coin Mark", coin, {0.5f, 0.5f}, Vec2(0.0f), Vec2(size * 0.8f),
                            size * 0.6f);
  mark.SetText("$");
  mark.color = {0.45f, 0.24f, 0.0f, 1};
  return coin;
}

// The counter only shows the balance: a thumb that lands on it still moves the player. It sits
// at the top middle of an upright phone; on a wide screen that is where the market's back wall
// and stands are, so there it moves to the top-left corner.
UIMoney& BuildMoneyCounter(Scene& scene, GameObject& safeArea) {
  // Narrow enough that in landscape it stays clear of the upgrade panel in the middle.
  constexpr Vec2 kSize{420.0f, 124.0f};
  GameObject& counter = Widget(scene, "Money Counter", safeArea, {0.5f, 1.0f}, Vec2(0.0f), kSize);
  auto& placement = counter.AddComponent<platform::OrientationPlacement>();
  placement.portrait = {.anchor = {0.5f, 1.0f}, .position = {0.0f, -36.0f}};
  placement.landscape = {.anchor = {0.0f, 1.0f}, .position = {24.0f, -24.0f}};
  Picture(
      counter,
      platform::MakeRoundedRectSprite("Counter Back", 128, 128, 62, {0.12f, 0.14f, 0.24f, 1.0f}),
      Press::PassedThrough);
  GameObject& coin = Coin(scene, "Coin", counter, {0.0f, 0.5f}, {66.0f, 0.0f}, 100.0f);
  // The digits fill the pill right of the coin, centred in it both ways.
  auto& text = OverlayLabel(scene, "Money Text", counter, {0.5f, 0.5f}, {50.0f, 0.0f},
                            {300.0f, 110.0f}, 76.0f);
  auto& money = counter.AddComponent<UIMoney>();
  money.txt = text;

  auto& gain = counter.AddComponent<MoneyGainEffect>();
  gain.labelStart =
      Widget(scene, "Gain Start", counter, {0.5f, 0.0f}, {50.0f, -110.0f}, Vec2(0.0f));
  gain.coinStart = coin;
  gain.gainLabel = platform::Prefab("Money Gain", [](GameObject& root) {
    Rect(root, {0.5f, 0.5f}, Vec2(0.0f), {320.0f, 90.0f});
    auto& label = root.AddComponent<platform::Text>();
    label.fontSize = 84.0f;
    label.color = {0.55f, 1.0f, 0.35f, 1.0f};  // light enough for the renderer's dark rim
  });
  gain.burstCoin = platform::Prefab("Burst Coin", [](GameObject& root) {
    Rect(root, {0.5f, 0.5f}, Vec2(0.0f), {46.0f, 46.0f});
    Picture(root, platform::MakeCircleSprite("Burst Coin", 64, {1.0f, 0.80f, 0.22f, 1}),
            Press::PassedThrough);
  });
  return money;
}

// The stick: a dim pad with a bright rim where the finger went down, and a knob with a soft
// shadow that follows the drag. A press anywhere on `area` brings it up.
StickController& BuildStick(Scene& scene, GameObject& canvas, platform::PointerArea& area) {
  const Vec2 middle{0.5f, 0.5f};
  GameObject& base = Widget(scene, "Stick", canvas, middle, Vec2(0.0f), {300.0f, 300.0f});
  Picture(base, platform::MakeCircleSprite("Stick Base", 256, {0.10f, 0.12f, 0.22f, 0.22f}));
  Picture(Widget(scene, "Stick Rim", base, middle, Vec2(0.0f), {300.0f, 300.0f}),
          platform::MakeRingSprite("Stick Rim", 256, 8.0f, {1, 1, 1, 0.75f}));
  GameObject& knob = Widget(scene, "Knob", base, middle, Vec2(0.0f), {136.0f, 136.0f});
  Picture(Widget(scene, "Knob Shadow", knob, middle, {0.0f, -8.0f}, {140.0f, 140.0f}),
          platform::MakeCircleSprite("Knob Shadow", 128, {0.05f, 0.07f, 0.15f, 0.30f}));
  Picture(Widget(scene, "Knob Face", knob, middle, Vec2(0.0f), {136.0f, 136.0f}),
          platform::MakeCircleSprite("Stick Knob", 256, {1, 1, 1, 0.96f}));
  Picture(Widget(scene, "Knob Dot", knob, middle, Vec2(0.0f), {104.0f, 104.0f}),
          platform::MakeCircleSprite("Knob Dot", 256, {0.30f, 0.62f, 0.98f, 1.0f}));
  base.SetActive(false);

  auto& hint = OverlayLabel(scene, "Stick Hint", canvas, {0.5f, 0.0f}, {0.0f, 420.0f},
                            {800.0f, 120.0f}, 56.0f);
  hint.SetText("HOLD & DRAG TO MOVE");

  auto& stick = Create(scene, "Stick Controller", &canvas).AddComponent<StickController>();
  stick.stickObj = base;
  stick.stick = knob;
  stick.tutorial = hint.gameObject();
  stick.stickBorder = 110.0f;  // the knob's travel inside the 300-unit base
  Ref<StickController> stickRef(stick);
  area.onPointerDown.AddListener([stickRef] {
    if (stickRef) stickRef->TouchDown();
  });
  return stick;
}

struct Overlay {
  GameObject* canvas;
  // The part of the screen clear of notches and the home bar; panels and the counter go in it.
  GameObject* safeArea;
  UIMoney* money;
  StickController* stick;
};

Overlay BuildOverlay(Scene& scene) {
  GameObject& canvas = Create(scene, "Canvas");
  canvas.AddComponent<platform::Canvas>();
  // Full-screen touch area first, so everything drawn later sits above it.
  GameObject& touch = Create(scene, "Touch Area", &canvas);
  level::FillParent(touch);
  touch.AddComponent<platform::Image>().color = Color(1, 1, 1, 0);
  auto& area = touch.AddComponent<platform::PointerArea>();
  StickController& stick = BuildStick(scene, canvas, area);
  // After the stick, so the counter and the panels in it draw over a drag that passes under them.
  GameObject& safeArea = Create(scene, "Safe Area", &canvas);
  safeArea.AddComponent<platform::SafeArea>();
  UIMoney& money = BuildMoneyCounter(scene, safeArea);
  return {.canvas = &canvas, .safeArea = &safeArea, .money = &money, .stick = &stick};
}

// A clear midday: a soft blue sky, a warm sun from behind the camera's left and a cool fill, so
// the faces of every box read apart without any face going black.
const Vec3 kSunlight = glm::normalize(Vec3(0.35f, -1.0f, 0.55f));

void SetUpDaylight(platform::Engine& engine) {
  auto& settings = engine.Get<platform::RenderSettings>();
  settings.ambientLight = {0.50f, 0.54f, 0.62f, 1.0f};
  settings.lightDirection = kSunlight;
  settings.lightColor = {1.0f, 0.95f, 0.86f, 1.0f};
  settings.lightIntensity = 0.85f;
}

std::shared_ptr<platform::Material> Sky() {
  auto sky = std::make_shared<platform::Material>("Sky", platform::ShaderKind::Sky);
  sky->SetColor("_SkyColor", {0.36f, 0.66f, 0.96f, 1.0f});
  sky->SetColor("_HorizonColor", {0.84f, 0.93f, 0.99f, 1.0f});
  sky->SetColor("_GroundColor", {0.60f, 0.80f, 0.50f, 1.0f});
  return sky;
}

// What the level manager builds, and builds again on a restart or a next level: the land round
// the market and the sky. The market itself, and everything the store keeps, stays as it is.
Level MarketDressing() {
  platform::Prefab dressing("Market Dressing", [](GameObject& root) {
    Scene& scene = root.scene();
    GameObject& ground = Create(scene, "Ground", &root);
    // Wide enough that the haze, not an edge, ends it in a landscape view.
    Show(ground, art::Ground({240.0f, 240.0f}));
    GameObject& scenery = Create(scene, "Scenery", &root);
    Show(scenery, art::Scenery(kSunlight));
    scenery.GetComponent<platform::MeshRenderer>()->castShadows = false;  // painted on the grass
    Show(Create(scene, "Road", &root), art::Road());
    Show(Create(scene, "Forecourt", &root), art::Forecourt());
  });
  return {.LevelPrefab = std::move(dressing), .SkyboxMaterial = Sky()};
}

}  // namespace

void BuildMarketLevel(platform::Engine& engine) {
  SetUpDaylight(engine);
  Scene& scene = engine.scene();
  // The overlay's touch area and buttons hear the pointer through it.
  engine.Get<platform::EventSystem>();
  Scene::Construction build(scene);

  Building market = BuildMarket(scene);
  CameraController& camera = BuildCamera(scene);
  GameObject& player = BuildPlayer(scene);
  Overlay overlay = BuildOverlay(scene);

  auto& manager = Create(scene, "Game Manager").AddComponent<GameManager>();
  manager.mapCenter = {-3.0f, 1.0f};
  manager.mapRadius = 13.0f;
  std::shared_ptr<GameData> data = MarketData();
  Parking& parking = BuildCustomers(scene, manager, market.layout, *data);
  manager.marketSMeshRenderer = *market.shell;
  manager.canvas = *overlay.canvas;
  BuildStations(scene, manager, market.layout, *overlay.safeArea, *data);
  BuildTutorial(scene, manager, market.layout, parking, *data, *overlay.stick, kDoor);
  BuildCelebration(scene, market.layout, parking);
  BuildSettings(scene, *overlay.canvas, *overlay.safeArea);
  manager.SetLayout(std::move(market.layout));

  auto& saves = Create(scene, "Save Data Manager").AddComponent<SaveDataManager>();
  BuildScreens(scene, MarketDressing(),
               camera.gameObject().GetComponentInChildren<platform::Camera>()->gameObject());

  // Created last: its Awake brings the game up once every object above is awake.
  auto& startUp = Create(scene, "Initializer").AddComponent<ScriptableInitializer>();
  startUp.dataHolders = {data, sounds::MarketSounds()};
  startUp.singletons = {Ref<platform::Component>(manager),
                        Ref<platform::Component>(*overlay.money),
                        Ref<platform::Component>(camera),
                        Ref<platform::Component>(player.GetComponent<PlayerController>()),
                        Ref<platform::Component>(*overlay.stick),
                        Ref<platform::Component>(saves)};
}

}  // namespace market
