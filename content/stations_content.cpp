#include "content/stations_content.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "content/level_building.h"
#include "content/market_art.h"
#include "content/ui_icons.h"
#include "platform/animator.h"
#include "platform/collider.h"
#include "platform/material.h"
#include "platform/mesh_primitives.h"
#include "platform/mesh_renderer.h"
#include "platform/nav_obstacle.h"
#include "platform/spline.h"
#include "platform/sprite_renderer.h"
#include "platform/sprite_shapes.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "stations/buy_place.h"
#include "stations/cash_register.h"
#include "stations/cashier.h"
#include "stations/collect_money_collision.h"
#include "stations/food_register.h"
#include "stations/money.h"
#include "stations/sprite_radial_fill.h"
#include "stations/upgrade_element_ui.h"
#include "stations/upgrade_panel.h"
#include "stations/upgrade_panel_fit.h"
#include "tutorial/tutorial.h"

namespace market {
namespace {

using level::Create;
using level::OverlayLabel;
using level::Rect;
using level::ShowLit;
using level::Volume;

using platform::Color;
using platform::GameObject;
using platform::Ref;
using platform::Scene;
using platform::Vec2;
using platform::Vec3;

// Stands face the front door (-z): buyers queue in front, cashiers work behind the counter.
constexpr Vec3 kBuyPadSpot{0.0f, 0.0f, -1.4f};
// The upgrade place sits beside the buy place, on the side away from the neighbours.
constexpr Vec3 kUpgradePadSpot{1.9f, 0.0f, -1.6f};
const std::vector<Vec3> kCashierSpots = {
    {0.0f, 0.0f, 0.9f}, {-0.8f, 0.0f, 0.9f}, {0.8f, 0.0f, 0.9f}};

// The ring lies flat on the floor; its shader fills it clockwise.
SpriteRadialFill& Ring(Scene& scene, GameObject& pad, Color color) {
  // Just over the bar's top face, never in its plane.
  GameObject& ring = Create(scene, "Ring", &pad, {0.0f, 0.05f, 0.0f});
  ring.transform().SetLocalRotation(platform::EulerDegrees({90.0f, 0.0f, 0.0f}));
  ring.transform().SetLocalScale(Vec3(0.55f));
  auto& renderer = ring.AddComponent<platform::SpriteRenderer>();
  // Painted once for every pad: painting is a good part of the level's start-up on a phone.
  static const std::shared_ptr<const platform::Sprite> kRing =
      platform::MakeRingSprite("Pad Ring", 256, 28.0f);
  renderer.sprite = kRing;
  renderer.color = color;
  renderer.SetSharedMaterial(
      std::make_shared<platform::Material>("Pad Ring", platform::ShaderKind::RadialFill));
  auto& fill = ring.AddComponent<SpriteRadialFill>();
  fill.curve = platform::AnimationCurve::Linear();
  return fill;
}

// A stand's floor pad: a low slab (the bar that sinks while stood on) and its ring.
template <class Pad>
Pad& MakePad(Scene& scene, const std::string& name, GameObject& parent, Vec3 at, Color color) {
  return level::FloorPad<Pad>(scene, name, &parent, at, 1.4f, [&](GameObject& object) {
    // The pad sinks its bar along the bar's local z by a fixed 1.5: the mount turns that axis
    // upright and shrinks it to a press of half the slab's thickness.
    constexpr float kMountScale = 0.02f;
    GameObject& mount = Create(scene, "Bar Mount", &object);
    mount.transform().SetLocalRotation(platform::EulerDegrees({-90.0f, 0.0f, 0.0f}));
    mount.transform().SetLocalScale(Vec3(kMountScale));
    GameObject& bar = Create(scene, "Bar", &mount);
    bar.transform().SetLocalScale(Vec3(1.0f / kMountScale));
    // A white frame round a coloured face, standing a hair proud of it, like a painted floor mark.
    platform::Mesh face = platform::MakeBox({1.3f, 1.3f, 0.06f}, Color(1.0f));
    face.Append(platform::MakeBox({1.08f, 1.08f, 0.08f}, color));
    ShowLit(bar, std::move(face));
    return level::PadLook{.ring = Ring(scene, object, Color(1.0f)), .bar = bar};
  });
}

// A stand as the designer lays it out: its tuning, its icon, where it stands and which wing it
// widens when it is bought.
struct StandPlan {
  RegisterData data;
  std::shared_ptr<const platform::Sprite> (*icon)();
  Vec3 position;
  Color awning;
  platform::Mesh (*counter)(Color awning) = art::DecorStand;
  int side;
  float marketExpansion;
  float upgradeSide = 1.0f;  // +1: to the stand's right (+x), -1: to its left
  // The queue in the stand's space, from the counter out; buyers walk to its second point before
  // they take their place. It stays on the hall's floor, clear of the walls.
  std::vector<Vec3> queue = {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -2.0f}, {0.2f, 0.0f, -5.0f}};
};

// The tuning with its icon, shared by the stand and the game's panels.
std::shared_ptr<RegisterData> Tuning(const StandPlan& plan) {
  auto data = std::make_shared<RegisterData>(plan.data);
  data->icon = plan.icon();
  return data;
}

// Paced with the bot's runs (scripts/pacing.sh): every price is under a minute of the income the
// market makes when it comes up, so something is worth buying at least once a minute through the
// first half hour. The second stand closes the tutorial a minute after it starts; the later stands
// and the long item-price ladders are what makes minute 20 earn several times minute 3, and the
// dearest levels are left for after the half hour.
std::vector<StandPlan> FoodStands() {
  return {
      {.data = {.name = "Burger Register",
                .foodName = "BURGERS",
                .price = 20,
                .servicedTime = {{.value = 3.0f, .price = 12},
                                 {.value = 2.6f, .price = 25},
                                 {.value = 2.2f, .price = 40},
                                 {.value = 1.8f, .price = 80},
                                 {.value = 1.5f, .price = 0}},
                .cashierCount = {{.value = 1, .price = 30},
                                 {.value = 2, .price = 100},
                                 {.value = 3, .price = 0}},
                .itemPrice = {{.value = 5, .price = 12},
                              {.value = 6, .price = 25},
                              {.value = 7, .price = 45},
                              {.value = 8, .price = 50},
                              {.value = 10, .price = 70},
                              {.value = 12, .price = 100},
                              {.value = 14, .price = 140},
                              {.value = 16, .price = 220},
                              {.value = 18, .price = 330},
                              {.value = 20, .price = 450},
                              {.value = 22, .price = 0}}},
       .icon = icons::Burger,
       .position = {-6.5f, 0.0f, 8.5f},
       .awning = {0.9f, 0.3f, 0.3f, 1},
       .side = GameManager::kLeft,
       .marketExpansion = 0.0f},
      {.data = {.name = "Hot Dog Register",
                .foodName = "HOT DOGS",
                .price = 30,
                .servicedTime = {{.value = 3.5f, .price = 30},
                                 {.value = 3.0f, .price = 60},
                                 {.value = 2.5f, .price = 110},
                                 {.value = 2.0f, .price = 0}},
                .cashierCount = {{.value = 1, .price = 80},
                                 {.value = 2, .price = 180},
                                 {.value = 3, .price = 0}},
                .itemPrice = {{.value = 8, .price = 35},
                              {.value = 10, .price = 60},
                              {.value = 12, .price = 95},
                              {.value = 14, .price = 140},
                              {.value = 16, .price = 200},
                              {.value = 18, .price = 280},
                              {.value = 20, .price = 380},
                              {.value = 22, .price = 440},
                              {.value = 24, .price = 520},
                              {.value = 26, .price = 0}}},
       .icon = icons::HotDog,
       .position = {3.0f, 0.0f, 8.5f},
       .awning = {0.95f, 0.75f, 0.2f, 1},
       .side = GameManager::kRight,
       .marketExpansion = 30.0f},
      {.data = {.name = "Pizza Register",
                .foodName = "PIZZA",
                .price = 150,
                .servicedTime = {{.value = 4.0f, .price = 80},
                                 {.value = 3.4f, .price = 150},
                                 {.value = 2.8f, .price = 260},
                                 {.value = 2.3f, .price = 420},
                                 {.value = 1.9f, .price = 0}},
                .cashierCount = {{.value = 1, .price = 140},
                                 {.value = 2, .price = 280},
                                 {.value = 3, .price = 0}},
                .itemPrice = {{.value = 14, .price = 100},
                              {.value = 16, .price = 170},
                              {.value = 18, .price = 240},
                              {.value = 21, .price = 330},
                              {.value = 24, .price = 420},
                              {.value = 27, .price = 460},
                              {.value = 30, .price = 540},
                              {.value = 33, .price = 650},
                              {.value = 36, .price = 0}}},
       .icon = icons::Pizza,
       .position = {-9.3f, 0.0f, 8.5f},
       .awning = {0.3f, 0.6f, 0.9f, 1},
       .side = GameManager::kLeft,
       .marketExpansion = 90.0f},
      {.data = {.name = "Ice Cream Register",
                .foodName = "ICE CREAM",
                .price = 300,
                .servicedTime = {{.value = 3.0f, .price = 160},
                                 {.value = 2.5f, .price = 320},
                                 {.value = 2.1f, .price = 460},
                                 {.value = 1.8f, .price = 580},
                                 {.value = 1.5f, .price = 0}},
                .cashierCount = {{.value = 1, .price = 260},
                                 {.value = 2, .price = 480},
                                 {.value = 3, .price = 0}},
                .itemPrice = {{.value = 20, .price = 220},
                              {.value = 23, .price = 300},
                              {.value = 26, .price = 400},
                              {.value = 30, .price = 450},
                              {.value = 34, .price = 540},
                              {.value = 38, .price = 620},
                              {.value = 42, .price = 700},
                              {.value = 46, .price = 800},
                              {.value = 50, .price = 0}}},
       .icon = icons::IceCream,
       .position = {6.0f, 0.0f, 5.0f},
       .awning = {0.8f, 0.4f, 0.8f, 1},
       .side = GameManager::kRight,
       .marketExpansion = 100.0f,
       // Close to the front wall: the line turns along it into the right wing, and the upgrade
       // place goes to the other side, out of its way.
       .upgradeSide = -1.0f,
       .queue =
           {{0.0f, 0.0f, -1.0f}, {0.8f, 0.0f, -1.6f}, {2.5f, 0.0f, -1.8f}, {6.5f, 0.0f, -1.8f}}},
  };
}

// The till: it sells nothing, and the player serves at it until a cashier is hired.
StandPlan CashRegisterPlan() {
  // Bought by the player first, through its own pad, so its purchase is stored like any other.
  return {.data = {.name = "Cash Register",
                   .foodName = "CASH REGISTER",
                   .bought = false,
                   .price = 10,
                   .servicedTime = {{.value = 2.5f, .price = 20},
                                    {.value = 2.0f, .price = 40},
                                    {.value = 1.5f, .price = 0}},
                   .cashierCount = {{.value = 0, .price = 40},
                                    {.value = 1, .price = 100},
                                    {.value = 2, .price = 0}},
                   .itemPrice = {}},
          .icon = icons::CashRegister,
          // Ahead of the food stands: the player serves behind the cashiers, where the sell arrow
          // points, and that spot needs room before the back wall. A little right, clear of the
          // burger stand's upgrade place.
          .position = {-2.3f, 0.0f, 6.85f},
          .awning = {0.3f, 0.75f, 0.4f, 1},
          .counter = art::CashDesk,
          .side = GameManager::kLeft,
          .marketExpansion = 0.0f,
          // Shorter than a food stand's line, as the till stands nearer the front wall.
          .queue = {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -2.0f}, {0.2f, 0.0f, -4.2f}}};
}

// A board with the stand's picture, tipped back toward the camera above; it pops in after the
// counter when the stand is bought. It hangs over the cashiers' heads at the back of the stand:
// over the counter it hid the cashier behind it from the camera.
GameObject& Sign(Scene& scene, GameObject& counter, const RegisterData& data) {
  GameObject& sign = Create(scene, "Sign", &counter, {0.0f, 2.55f, 0.95f});
  sign.transform().SetLocalRotation(platform::EulerDegrees({35.0f, 0.0f, 0.0f}));
  ShowLit(sign, platform::MakeRoundedBox({0.95f, 0.8f, 0.06f}, 0.08f, 2, Color(1.0f)));
  if (data.icon) {
    GameObject& picture = Create(scene, "Picture", &sign, {0.0f, 0.0f, -0.04f});
    auto& sprite = picture.AddComponent<platform::SpriteRenderer>();
    sprite.sprite = data.icon;
    const float across = data.icon->size().x;
    if (across > 0.0f) picture.transform().SetLocalScale(Vec3(0.7f / across));
  }
  return sign;
}

// The common parts of a stand: counter, buy place, upgrade place with its hint, queue, cashier
// spots. The stand's root stays unrotated so its cashiers turn to face the queue.
template <class Stand>
Stand& MakeStand(Scene& scene, GameObject& parent, const StandPlan& plan) {
  const std::shared_ptr<RegisterData> data = Tuning(plan);
  GameObject& root = Create(scene, data->name, &parent, plan.position);
  auto& stand = root.AddComponent<Stand>();
  stand.data = data;
  stand.side = plan.side;
  stand.marketExpansion = plan.marketExpansion;
  stand.cashierPos = kCashierSpots;
  stand.icons = {data->icon};

  GameObject& counter = Create(scene, "Counter", &root);
  ShowLit(counter, plan.counter(plan.awning));
  constexpr Vec3 kCounterCenter{0.0f, 0.5f, 0.0f}, kCounterSize{2.6f, 1.0f, 0.9f};
  Volume(counter, kCounterCenter, kCounterSize, false);
  // Buyers on their way to another stand walk round it, as the player is stopped by it.
  auto& obstacle = counter.AddComponent<platform::NavObstacle>();
  obstacle.center = kCounterCenter;
  obstacle.size = kCounterSize;
  stand.cass = counter;
  if constexpr (std::is_same_v<Stand, FoodRegister>)
    stand.buyScaleOjects = {Sign(scene, counter, *data)};

  auto& buy = MakePad<BuyPlace>(scene, "Buy Place", root, kBuyPadSpot, {0.25f, 0.8f, 0.35f, 1});
  buy.delay = 0.35f;
  // Painted inside the ring, lying on the pad and read from the camera behind it.
  GameObject& price = Create(scene, "Price", &buy.gameObject(), {0.0f, 0.07f, 0.0f});
  price.transform().SetLocalRotation(platform::EulerDegrees({90.0f, 0.0f, 0.0f}));
  auto& priceText = price.AddComponent<platform::Text>();
  priceText.fontSize = 0.75f;  // world units
  priceText.material = level::kWorldLabelMaterial;
  buy.priceTxt = priceText;
  stand.buyPlace = buy;

  auto& upgrade = MakePad<LoadPlace>(scene, "Upgrade Place", root,
                                     kUpgradePadSpot * Vec3(plan.upgradeSide, 1.0f, 1.0f),
                                     {0.3f, 0.55f, 0.95f, 1});
  upgrade.delay = 0.3f;
  upgrade.time = 1.0f;
  upgrade.triggers = {Ref<platform::Component>(stand)};
  stand.upgradePlace = upgrade.gameObject();

  GameObject& hint = Create(scene, "Upgrade Hint", &upgrade.gameObject(), {0.0f, 1.6f, 0.0f});
  hint.transform().SetLocalScale(Vec3(0.13f));
  level::FaceCamera(hint);
  ShowLit(hint, art::UpgradeArrow());
  // A flat arrow facing the camera would throw a sliver of a shadow, not its shape.
  hint.GetComponent<platform::MeshRenderer>()->castShadows = false;
  hint.SetActive(false);
  stand.upgradeIcon = hint;

  auto& line = Create(scene, "Queue", &root).AddComponent<platform::Spline>();
  line.SetControlPoints(plan.queue);
  stand.queue.spline = line;
  return stand;
}

// Every cashier wears the market's uniform: a burgundy shirt, a white apron and a white cap.
platform::Mesh CashierFigure() {
  std::vector<platform::MeshPart> parts =
      art::PersonParts({.skin = {0.9f, 0.7f, 0.55f, 1.0f},
                        .hair = {0.3f, 0.2f, 0.12f, 1.0f},
                        .shirt = {0.7f, 0.2f, 0.3f, 1.0f}},
                       {0.22f, 0.2f, 0.22f, 1.0f}, {0.15f, 0.12f, 0.1f, 1.0f});
  for (platform::MeshPart& part : art::ApronParts(Color(0.97f, 0.97f, 0.97f, 1.0f)))
    parts.push_back(std::move(part));
  const Vec3 crown = art::kHeadCentre + Vec3(0.0f, 0.1f, 0.0f);
  parts.push_back({platform::MakeCylinder(art::kHeadRadius + 0.03f, 0.14f, 14,
                                          Color(0.97f, 0.97f, 0.97f, 1.0f)),
                   level::At(crown)});
  parts.push_back({platform::MakeBox({0.32f, 0.03f, 0.16f}, {0.7f, 0.2f, 0.3f, 1.0f}),
                   level::At(crown + Vec3(0.0f, -0.05f, 0.26f))});
  platform::Mesh figure = platform::JoinSolids(parts);
  figure.name = "Cashier Figure";
  return figure;
}

platform::PrefabOf<Cashier> CashierTemplate() {
  const level::OnFirstUse figure([] { return level::Share(CashierFigure()); });
  return platform::PrefabOf<Cashier>("Cashier", [figure](GameObject& root) {
    Scene& scene = root.scene();
    root.AddComponent<platform::Animator>();
    root.AddComponent<Cashier>();
    ShowLit(Create(scene, "Cashier Model", &root), figure.Get());
  });
}

platform::PrefabOf<Money> MoneyTemplate() {
  const level::OnFirstUse bundle([] { return level::Share(art::MoneyBundle()); });
  return platform::PrefabOf<Money>("Money", [bundle](GameObject& root) {
    ShowLit(root, bundle.Get());
    Volume(root, Vec3(0.0f), {0.6f, 0.6f, 0.6f}, true);
    root.AddComponent<Money>();
  });
}

void BuildCashRegister(Scene& scene, GameObject& parent, GameManager::Layout& layout) {
  auto& till = MakeStand<CashRegister>(scene, parent, CashRegisterPlan());
  // The player serves on a mat of its own behind the cashiers, far enough from the desk that the
  // camera sees all of it over the desk. It belongs to the desk, so it shows once the till does.
  constexpr Vec3 kServingSpot = Tutorial::kServeSpot;
  Volume(till.gameObject(), kServingSpot + Vec3(0.0f, 0.9f, 0.0f), {1.4f, 1.8f, 1.2f}, true);
  GameObject& spot = Create(scene, "Serving Mat", till.cass.Get(), kServingSpot);
  platform::Mesh spotMark = platform::MakeRoundedBox({1.1f, 0.03f, 0.8f}, 0.12f, 2, Color(1.0f));
  spotMark.Append(platform::MakeRoundedBox({0.92f, 0.04f, 0.62f}, 0.08f, 2, {0.3f, 0.75f, 0.4f, 1}),
                  level::At({0.0f, 0.005f, 0.0f}));
  ShowLit(spot, std::move(spotMark));
  till.cashierPos = {{-0.9f, 0.0f, 0.9f}, {0.9f, 0.0f, 0.9f}, {-1.6f, 0.0f, 0.9f}};
  till.moneyPos = {3.35f, 0.04f, 0.2f};  // the stack stands on the collecting mat

  // Comes with the desk too: before the till stands there is nothing to collect.
  GameObject& collect = Create(scene, "Collect Money", till.cass.Get(), {2.6f, 0.0f, 0.6f});
  Volume(collect, {0.0f, 0.5f, 0.0f}, {1.9f, 1.0f, 1.9f}, true);
  GameObject& mat = Create(scene, "Collect Mat", &collect, {0.0f, 0.02f, 0.0f});
  ShowLit(mat, platform::MakeBox({1.8f, 0.03f, 1.8f}), {0.9f, 0.85f, 0.4f, 1});
  collect.AddComponent<CollectMoneyCollision>().cashRegister = till;
  layout.registers.push_back(till);
}

// Panel text is dark ink on the light rows; buttons carry white on deep colours. Every pair keeps
// a contrast of at least 4.5:1.
const Color kInk{0.16f, 0.17f, 0.24f, 1.0f};
const Color kLevelBlue{0.14f, 0.32f, 0.66f, 1.0f};
const Color kBuyGreen{0.10f, 0.50f, 0.18f, 1.0f};
const Color kShortGrey{0.92f, 0.92f, 0.94f, 1.0f};
const Color kCloseRed{0.80f, 0.18f, 0.16f, 1.0f};
constexpr Vec2 kPanelSize{1000.0f, 980.0f};  // the tallest panel: three rows
// Above the rows: the owner's icon and name and the close button; below them a margin.
constexpr float kPanelHeader = 235.0f;
constexpr float kPanelFooter = 45.0f;

platform::Text& InkLabel(Scene& scene, const char* name, GameObject& parent, Vec2 anchor, Vec2 at,
                         Vec2 size, float fontSize, Color color = kInk) {
  auto& label = OverlayLabel(scene, name, parent, anchor, at, size, fontSize);
  label.color = color;
  label.alignment = platform::TextAlignment::Left;
  return label;
}

// A row: the icon on the left, then a column with the level over the description and the bar,
// and the buy button on the right.
platform::PrefabOf<UpgradeElementUI> RowTemplate() {
  return platform::PrefabOf<UpgradeElementUI>("Upgrade Row", [](GameObject& root) {
    Scene& scene = root.scene();
    Rect(root, {0.5f, 0.5f}, Vec2(0.0f), {900.0f, 210.0f});
    root.AddComponent<platform::Image>().sprite =
        platform::MakeRoundedRectSprite("Row Back", 96, 96, 28, Color(1.0f));
    auto& layoutSize = root.AddComponent<platform::LayoutElement>();
    layoutSize.preferredHeight = 210.0f;
    auto& row = root.AddComponent<UpgradeElementUI>();

    GameObject& icon = Create(scene, "Icon", &root);
    Rect(icon, {0.0f, 0.5f}, {100.0f, 0.0f}, {150.0f, 150.0f});
    row.sprite = icon.AddComponent<platform::Image>();
    row.lvl = InkLabel(scene, "Level", root, {0.0f, 0.5f}, {290.0f, 68.0f}, {180.0f, 44.0f}, 40.0f,
                       kLevelBlue);
    // The third child: the tutorial points at a row's buy button by its place.
    GameObject& button = Create(scene, "Buy Button", &root);
    Rect(button, {1.0f, 0.5f}, {-120.0f, 0.0f}, {200.0f, level::kSmallestTouch});
    row.activeButton = platform::MakeRoundedRectSprite("Button On", 96, 96, 30, kBuyGreen);
    row.inactiveButton = platform::MakeRoundedRectSprite("Button Off", 96, 96, 30, kShortGrey);
    row.buttonImage = button.AddComponent<platform::Image>();
    row.button = button.AddComponent<platform::Button>();
    row.priceTxt =
        OverlayLabel(scene, "Price", button, {0.5f, 0.5f}, Vec2(0.0f), {190.0f, 100.0f}, 52.0f);
    row.discription =
        InkLabel(scene, "Description", root, {0.0f, 0.5f}, {420.0f, 4.0f}, {440.0f, 96.0f}, 44.0f);

    GameObject& slider = Create(scene, "Slider", &root);
    Rect(slider, {0.0f, 0.5f}, {360.0f, -68.0f}, {320.0f, 26.0f});
    slider.AddComponent<platform::Image>().sprite =
        platform::MakeRoundedRectSprite("Bar Back", 32, 32, 13, {0.86f, 0.87f, 0.90f, 1.0f});
    auto& bar = slider.AddComponent<platform::Slider>();
    // The fill spans exactly the part of the bar its anchors give it.
    GameObject& fill = Create(scene, "Fill", &slider);
    platform::RectTransform::Of(fill).SetSizeDelta(Vec2(0.0f));
    fill.AddComponent<platform::Image>().sprite =
        platform::MakeRoundedRectSprite("Bar Fill", 32, 32, 13, {0.22f, 0.70f, 0.32f, 1.0f});
    GameObject& handle = Create(scene, "Handle", &slider);
    Rect(handle, {0.0f, 0.5f}, Vec2(0.0f), {28.0f, 28.0f});
    bar.fillRect = platform::RectTransform::Of(fill);
    bar.handleRect = platform::RectTransform::Of(handle);
    row.slider = bar;
    row.percent =
        InkLabel(scene, "Percent", root, {0.0f, 0.5f}, {605.0f, -68.0f}, {140.0f, 44.0f}, 40.0f);

    row.sparkle = platform::Prefab("Sparkle", [](GameObject& effect) {
      Rect(effect, {0.5f, 0.5f}, Vec2(0.0f), {60.0f, 60.0f});
      effect.AddComponent<platform::Image>().sprite =
          platform::MakeCircleSprite("Sparkle", 32, {1.0f, 1.0f, 0.7f, 1.0f});
    });
    row.glow = platform::Prefab("Glow", [](GameObject& effect) {
      Rect(effect, {0.5f, 0.5f}, Vec2(0.0f), {220.0f, 140.0f});
      effect.AddComponent<platform::Image>().sprite =
          platform::MakeCircleSprite("Glow", 64, {1.0f, 1.0f, 0.6f, 0.8f});
    });
  });
}

// The panel is centred in the safe area and shrinks, should the safe area be smaller than it.
void BuildPanel(Scene& scene, GameManager& manager, GameObject& safeArea) {
  GameObject& host = level::FitHost(scene, "Upgrade Panel Host", safeArea, kPanelSize, 24.0f);
  auto& panel = host.AddComponent<UpgradePanel>();
  GameObject& ui = Create(scene, "Upgrade Panel", &host);
  Rect(ui, {0.5f, 0.5f}, {0.0f, 0.0f}, kPanelSize);
  ui.AddComponent<platform::Image>().sprite =
      platform::MakeRoundedRectSprite("Panel Back", 128, 128, 40, {0.96f, 0.93f, 0.86f, 1.0f});
  panel.upgradeUI = ui;

  GameObject& icon = Create(scene, "Owner Icon", &ui);
  Rect(icon, {0.0f, 1.0f}, {120.0f, -110.0f}, {140.0f, 140.0f});
  panel.upgradesIcon = icon.AddComponent<platform::Image>();
  panel.upgradesName =
      InkLabel(scene, "Owner Name", ui, {0.0f, 1.0f}, {490.0f, -110.0f}, {560.0f, 100.0f}, 60.0f);

  GameObject& close = Create(scene, "Close", &ui);
  Rect(close, {1.0f, 1.0f}, {-100.0f, -110.0f}, Vec2(level::kSmallestTouch));
  close.AddComponent<platform::Image>().sprite = platform::MakeCircleSprite("Close", 64, kCloseRed);
  OverlayLabel(scene, "Close Mark", close, {0.5f, 0.5f}, Vec2(0.0f), {100.0f, 100.0f}, 60.0f)
      .SetText("X");
  Ref<GameManager> owner(manager);
  close.AddComponent<platform::Button>().onClick.AddListener([owner] {
    if (owner) owner->HideUpgrades();
  });

  // The rows fill the panel between its header and bottom margin, as tall as the panel is fitted.
  GameObject& list = Create(scene, "Upgrade List", &ui);
  auto& listRect = platform::RectTransform::Of(list);
  listRect.SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
  listRect.SetSizeDelta({944.0f, -(kPanelHeader + kPanelFooter)});
  listRect.SetAnchoredPosition({0.0f, 0.5f * (kPanelFooter - kPanelHeader)});
  auto& group = list.AddComponent<platform::VerticalLayoutGroup>();
  group.spacing = 24.0f;
  group.childAlignment = platform::Alignment::Top;
  group.childControlHeight = true;
  list.AddComponent<platform::LayoutElement>();
  manager.upgradeList = list;
  // Where the rows would be; beside the list, not in it, since the tutorial finds rows by place.
  constexpr Vec2 kNoteSize{900.0f, 220.0f};
  auto& note = OverlayLabel(scene, "Fully Upgraded", ui, {0.5f, 1.0f},
                            {0.0f, -kPanelHeader - 0.5f * kNoteSize.y}, kNoteSize, 64.0f);
  note.color = kInk;
  note.SetText("FULLY UPGRADED\n<size=60%><alpha=#DA>Nothing left to buy here");
  note.gameObject().SetActive(false);
  panel.fullyUpgraded = note.gameObject();
  auto& fit = ui.AddComponent<UpgradePanelFit>();
  fit.rows = group;
  fit.note = note.gameObject();
  fit.noteHeight = kNoteSize.y;
  fit.frame = kPanelHeader + kPanelFooter;
  fit.maxHeight = kPanelSize.y;
  panel.upgrade = RowTemplate();
  manager.upgradePanel = panel;
  ui.SetActive(false);  // the panel starts hidden
}

}  // namespace

void BuildStations(Scene& scene, GameManager& manager, GameManager::Layout& layout,
                   GameObject& canvas, GameData& data) {
  data.money = MoneyTemplate();
  manager.cashier = CashierTemplate();
  GameObject& stands = Create(scene, "Stands");

  // In buying order: each purchase shows the next stand's buy place.
  std::vector<Register*> food;
  for (const StandPlan& plan : FoodStands())
    food.push_back(&MakeStand<FoodRegister>(scene, stands, plan));
  BuildCashRegister(scene, stands, layout);
  for (std::size_t i = 0; i < food.size(); ++i) {
    layout.registers.push_back(*food[i]);
    if (i + 1 < food.size()) {
      GameObject& next = food[i + 1]->buyPlace->gameObject();
      next.SetActive(false);
      food[i]->nextObjectsEnable.push_back(next);
    }
  }
  BuildPanel(scene, manager, canvas);
}

}  // namespace market
