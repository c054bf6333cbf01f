#include "content/stations_content.h"

#include <memory>
#include <string>
#include <vector>

#include "content/level_building.h"
#include "content/market_art.h"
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

namespace market {
namespace {

using level::Create;
using level::Rect;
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

void Show(GameObject& object, platform::Mesh mesh, Color tint = Color(1.0f)) {
  auto& renderer = object.AddComponent<platform::MeshRenderer>();
  renderer.mesh = std::make_shared<platform::Mesh>(std::move(mesh));
  auto material = std::make_shared<platform::Material>(object.name, platform::ShaderKind::Lit);
  material->SetColor(tint);
  renderer.SetSharedMaterial(material);
}

platform::Text& Label(Scene& scene, const char* name, GameObject& parent, Vec2 anchor, Vec2 at,
                      Vec2 size, float fontSize) {
  GameObject& object = Create(scene, name, &parent);
  Rect(object, anchor, at, size);
  auto& text = object.AddComponent<platform::Text>();
  text.fontSize = fontSize;
  return text;
}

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

// A floor pad: a low slab (the bar that sinks while stood on), its ring and a trigger.
template <class Pad>
Pad& MakePad(Scene& scene, const std::string& name, GameObject& parent, Vec3 at, Color color) {
  GameObject& object = Create(scene, name, &parent, at);
  Volume(object, {0.0f, 0.5f, 0.0f}, {1.4f, 1.0f, 1.4f}, true);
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
  Show(bar, std::move(face));
  auto& pad = object.AddComponent<Pad>();
  pad.bar = bar;
  pad.fillSprite = Ring(scene, object, Color(1.0f));
  return pad;
}

struct StandPlan {
  std::shared_ptr<RegisterData> data;
  Vec3 position;
  Color awning;
  int side;
  float marketExpansion;
  float upgradeSide = 1.0f;  // +1: to the stand's right (+x), -1: to its left
};

std::shared_ptr<RegisterData> Data(const char* name, const char* foodName, Color color,
                                   std::int32_t price, bool bought,
                                   std::vector<RegisterData::Upgrade> servicedTime,
                                   std::vector<RegisterData::Upgrade2> cashierCount,
                                   std::vector<RegisterData::Upgrade3> itemPrice) {
  auto data = std::make_shared<RegisterData>();
  data->name = name;
  data->foodName = foodName;
  data->icon = art::Icon(name, color, Color(1.0f));
  data->bought = bought;
  data->price = price;
  data->servicedTime = std::move(servicedTime);
  data->cashierCount = std::move(cashierCount);
  data->itemPrice = std::move(itemPrice);
  return data;
}

// The first stand is cheap so the first purchase comes within a minute; each later one costs a
// few minutes of the income the earlier ones bring.
std::vector<StandPlan> FoodStands() {
  return {
      {Data("Burger Register", "BURGERS", {0.9f, 0.45f, 0.2f, 1}, 20, false,
            {{3.0f, 15}, {2.6f, 35}, {2.2f, 70}, {1.8f, 140}, {1.5f, 0}},
            {{1, 60}, {2, 180}, {3, 0}}, {{5, 12}, {6, 25}, {7, 45}, {8, 80}, {10, 130}, {12, 0}}),
       {-6.5f, 0.0f, 8.5f},
       {0.9f, 0.3f, 0.3f, 1},
       1,
       0.0f},
      {Data("Hot Dog Register", "HOT DOGS", {0.85f, 0.3f, 0.35f, 1}, 150, false,
            {{3.5f, 40}, {3.0f, 90}, {2.5f, 180}, {2.0f, 0}}, {{1, 120}, {2, 300}, {3, 0}},
            {{8, 40}, {10, 90}, {12, 160}, {15, 260}, {18, 0}}),
       {3.0f, 0.0f, 8.5f},
       {0.95f, 0.75f, 0.2f, 1},
       0,
       30.0f},
      {Data("Pizza Register", "PIZZA", {0.95f, 0.7f, 0.25f, 1}, 400, false,
            {{4.0f, 80}, {3.4f, 160}, {2.8f, 0}}, {{1, 200}, {2, 450}, {3, 0}},
            {{14, 90}, {17, 180}, {20, 320}, {24, 0}}),
       {-9.3f, 0.0f, 8.5f},
       {0.3f, 0.6f, 0.9f, 1},
       1,
       90.0f},
      {Data("Ice Cream Register", "ICE CREAM", {0.55f, 0.75f, 0.95f, 1}, 900, false,
            {{3.0f, 120}, {2.5f, 240}, {2.0f, 0}}, {{1, 300}, {2, 600}, {3, 0}},
            {{20, 150}, {24, 300}, {29, 500}, {35, 0}}),
       {6.0f, 0.0f, 5.0f},
       {0.8f, 0.4f, 0.8f, 1},
       0,
       100.0f},
  };
}

// The common parts of a stand: counter, buy place, upgrade place with its hint, queue, cashier
// spots. The stand's root stays unrotated so its cashiers turn to face the queue.
template <class Stand>
Stand& MakeStand(Scene& scene, GameObject& parent, const StandPlan& plan) {
  GameObject& root = Create(scene, plan.data->name, &parent, plan.position);
  auto& stand = root.AddComponent<Stand>();
  stand.data = plan.data;
  stand.side = plan.side;
  stand.marketExpansion = plan.marketExpansion;
  stand.cashierPos = kCashierSpots;
  stand.icons = {plan.data->icon};

  GameObject& counter = Create(scene, "Counter", &root);
  Show(counter, art::DecorStand(plan.awning));
  constexpr Vec3 kCounterCenter{0.0f, 0.5f, 0.0f}, kCounterSize{2.6f, 1.0f, 0.9f};
  Volume(counter, kCounterCenter, kCounterSize, false);
  // Buyers on their way to another stand walk round it, as the player is stopped by it.
  auto& obstacle = counter.AddComponent<platform::NavObstacle>();
  obstacle.center = kCounterCenter;
  obstacle.size = kCounterSize;
  stand.cass = counter;

  auto& buy = MakePad<BuyPlace>(scene, "Buy Place", root, kBuyPadSpot, {0.25f, 0.8f, 0.35f, 1});
  buy.delay = 0.35f;
  // Painted inside the ring, lying on the pad and read from the camera behind it.
  GameObject& price = Create(scene, "Price", &buy.gameObject(), {0.0f, 0.07f, 0.0f});
  price.transform().SetLocalRotation(platform::EulerDegrees({90.0f, 0.0f, 0.0f}));
  price.AddComponent<platform::Text>().fontSize = 0.75f;  // world units
  buy.priceTxt = price.GetComponent<platform::Text>();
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
  Show(hint, platform::MakeCone(2.2f, 3.0f, 12), {0.2f, 0.85f, 0.3f, 1});
  hint.SetActive(false);
  stand.upgradeIcon = hint;

  auto& line = Create(scene, "Queue", &root).AddComponent<platform::Spline>();
  line.SetControlPoints({{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -2.0f}, {0.2f, 0.0f, -5.0f}});
  stand.queue.spline = line;
  return stand;
}

platform::PrefabOf<Cashier> CashierTemplate() {
  return platform::PrefabOf<Cashier>("Cashier", [](GameObject& root) {
    Scene& scene = root.scene();
    root.AddComponent<platform::Animator>();
    root.AddComponent<Cashier>();
    GameObject& body = Create(scene, "Cashier Model", &root);
    Show(body, platform::MakeCapsule(0.28f, 1.6f), {0.95f, 0.55f, 0.3f, 1});
    body.transform().SetLocalPosition({0.0f, 0.8f, 0.0f});
  });
}

platform::PrefabOf<Money> MoneyTemplate() {
  return platform::PrefabOf<Money>("Money", [](GameObject& root) {
    Show(root, platform::MakeBox({0.42f, 0.1f, 0.24f}), {0.35f, 0.8f, 0.35f, 1});
    Volume(root, Vec3(0.0f), {0.6f, 0.6f, 0.6f}, true);
    root.AddComponent<Money>();
  });
}

void BuildCashRegister(Scene& scene, GameObject& parent, GameManager::Layout& layout) {
  // Bought by the player first, through its own pad, so its purchase is stored like any other.
  const StandPlan plan{Data("Cash Register", "CASH REGISTER", {0.3f, 0.75f, 0.4f, 1}, 10, false,
                            {{2.5f, 25}, {2.0f, 60}, {1.5f, 0}}, {{0, 40}, {1, 120}, {2, 0}}, {}),
                       {-3.0f, 0.0f, 8.5f},
                       {0.3f, 0.75f, 0.4f, 1},
                       1,
                       0.0f};
  auto& till = MakeStand<CashRegister>(scene, parent, plan);
  // The player serves from behind the counter; the cashiers take the spots beside.
  Volume(till.gameObject(), {0.0f, 0.9f, 1.0f}, {1.4f, 1.8f, 1.2f}, true);
  till.cashierPos = {{-0.9f, 0.0f, 0.9f}, {0.9f, 0.0f, 0.9f}, {-1.6f, 0.0f, 0.9f}};
  till.moneyPos = {3.35f, 0.08f, 0.2f};

  GameObject& collect = Create(scene, "Collect Money", &till.gameObject(), {2.6f, 0.0f, 0.6f});
  Volume(collect, {0.0f, 0.5f, 0.0f}, {1.9f, 1.0f, 1.9f}, true);
  GameObject& mat = Create(scene, "Collect Mat", &collect, {0.0f, 0.02f, 0.0f});
  Show(mat, platform::MakeBox({1.8f, 0.03f, 1.8f}), {0.9f, 0.85f, 0.4f, 1});
  collect.AddComponent<CollectMoneyCollision>().cashRegister = till;
  layout.registers.push_back(till);
}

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
    Rect(icon, {0.0f, 0.5f}, {110.0f, 0.0f}, {160.0f, 160.0f});
    row.sprite = icon.AddComponent<platform::Image>();
    row.lvl = Label(scene, "Level", root, {0.0f, 0.5f}, {110.0f, -88.0f}, {160.0f, 40.0f}, 32.0f);
    // The third child: the tutorial points at a row's buy button by its place.
    GameObject& button = Create(scene, "Buy Button", &root);
    Rect(button, {1.0f, 0.5f}, {-120.0f, 0.0f}, {200.0f, 120.0f});
    row.activeButton =
        platform::MakeRoundedRectSprite("Button On", 96, 96, 30, {0.3f, 0.8f, 0.35f, 1.0f});
    row.inactiveButton =
        platform::MakeRoundedRectSprite("Button Off", 96, 96, 30, {0.55f, 0.55f, 0.6f, 1.0f});
    row.buttonImage = button.AddComponent<platform::Image>();
    row.button = button.AddComponent<platform::Button>();
    row.priceTxt = Label(scene, "Price", button, {0.5f, 0.5f}, Vec2(0.0f), {190.0f, 100.0f}, 48.0f);
    row.discription =
        Label(scene, "Description", root, {0.0f, 0.5f}, {400.0f, 30.0f}, {380.0f, 110.0f}, 40.0f);

    GameObject& slider = Create(scene, "Slider", &root);
    Rect(slider, {0.0f, 0.5f}, {400.0f, -60.0f}, {340.0f, 28.0f});
    slider.AddComponent<platform::Image>().color = {0.0f, 0.0f, 0.0f, 0.25f};
    auto& bar = slider.AddComponent<platform::Slider>();
    GameObject& fill = Create(scene, "Fill", &slider);
    platform::RectTransform::Of(fill);
    fill.AddComponent<platform::Image>().color = {0.3f, 0.8f, 0.35f, 1.0f};
    GameObject& handle = Create(scene, "Handle", &slider);
    Rect(handle, {0.0f, 0.5f}, Vec2(0.0f), {28.0f, 28.0f});
    bar.fillRect = platform::RectTransform::Of(fill);
    bar.handleRect = platform::RectTransform::Of(handle);
    row.slider = bar;
    row.percent =
        Label(scene, "Percent", root, {0.0f, 0.5f}, {640.0f, -60.0f}, {120.0f, 40.0f}, 32.0f);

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

void BuildPanel(Scene& scene, GameManager& manager, GameObject& canvas) {
  GameObject& host = Create(scene, "Upgrade Panel Host", &canvas);
  auto& panel = host.AddComponent<UpgradePanel>();
  GameObject& ui = Create(scene, "Upgrade Panel", &host);
  Rect(ui, {0.5f, 0.0f}, {0.0f, 0.0f}, {1000.0f, 1100.0f});
  ui.AddComponent<platform::Image>().sprite =
      platform::MakeRoundedRectSprite("Panel Back", 128, 128, 40, {0.96f, 0.93f, 0.86f, 1.0f});
  panel.upgradeUI = ui;

  GameObject& icon = Create(scene, "Owner Icon", &ui);
  Rect(icon, {0.5f, 1.0f}, {-300.0f, -90.0f}, {130.0f, 130.0f});
  panel.upgradesIcon = icon.AddComponent<platform::Image>();
  panel.upgradesName =
      Label(scene, "Owner Name", ui, {0.5f, 1.0f}, {40.0f, -90.0f}, {560.0f, 100.0f}, 64.0f);

  GameObject& close = Create(scene, "Close", &ui);
  Rect(close, {1.0f, 1.0f}, {-80.0f, -80.0f}, {100.0f, 100.0f});
  close.AddComponent<platform::Image>().sprite =
      platform::MakeCircleSprite("Close", 64, {0.9f, 0.3f, 0.3f, 1.0f});
  Label(scene, "Close Mark", close, {0.5f, 0.5f}, Vec2(0.0f), {100.0f, 100.0f}, 56.0f).SetText("X");
  Ref<GameManager> owner(manager);
  close.AddComponent<platform::Button>().onClick.AddListener([owner] {
    if (owner) owner->HideUpgrades();
  });

  GameObject& list = Create(scene, "Upgrade List", &ui);
  Rect(list, {0.5f, 0.5f}, {0.0f, -60.0f}, {944.0f, 800.0f});
  auto& group = list.AddComponent<platform::VerticalLayoutGroup>();
  group.spacing = 24.0f;
  group.childAlignment = platform::Alignment::Top;
  group.childControlHeight = true;
  list.AddComponent<platform::LayoutElement>();
  manager.upgradeList = list;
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
