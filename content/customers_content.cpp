#include "content/customers_content.h"

#include <array>
#include <string>

#include "content/car_models.h"
#include "content/level_building.h"
#include "content/market_art.h"
#include "content/ui_icons.h"
#include "customers/buyer.h"
#include "customers/cloth.h"
#include "customers/emote.h"
#include "customers/parking.h"
#include "customers/parking_place.h"
#include "customers/random_cloth.h"
#include "customers/wear.h"
#include "platform/animator.h"
#include "platform/collider.h"
#include "platform/mesh_primitives.h"
#include "platform/mesh_renderer.h"
#include "platform/nav_agent.h"
#include "platform/nav_obstacle.h"
#include "platform/skinned_mesh_renderer.h"
#include "platform/sprite_renderer.h"
#include "platform/sprite_shapes.h"
#include "platform/ui/text.h"
#include "player/billboard.h"
#include "player/keep_on_screen.h"
#include "stations/buy_place.h"
#include "stations/load_place.h"

namespace market {
namespace {

using level::At;
using level::Create;
using level::FaceCamera;
using level::OnFirstUse;
using level::Share;
using level::Show;
using level::WorldLabel;

using platform::Color;
using platform::GameObject;
using platform::Mesh;
using platform::Prefab;
using platform::Scene;
using platform::Vec3;

// The lot lies south of the market: rows run along x from their centre point at the east end,
// bays lie south of each row's lanes, the road comes in from the east.
const Vec3 kCarSpawn{45.0f, 0.0f, -5.0f};
const std::array<Vec3, 2> kRows = {Vec3{9.0f, 0.0f, -5.0f}, Vec3{9.0f, 0.0f, -15.0f}};
constexpr int kFirstRowBays = 15;
constexpr float kFirstBayX = 3.0f;  // far enough from the row's entry for the turn in
constexpr float kBaySpacing = 2.6f;
constexpr float kBayDepth = 4.5f;  // from the row centre to where a car stands
constexpr float kBayTurn = 2.5f;   // from the stand spot back toward the lane
const Vec3 kBuyPadPosition{8.0f, 0.0f, -1.5f};
// Three metres toward the door from the buy place: a player still standing where they paid does
// not open the panel over the first cars.
const Vec3 kUpgradePadPosition{5.0f, 0.0f, -1.2f};
const Vec3 kBoothPosition{11.0f, 0.0f, -1.0f};

// A round picture shown `worldSize` units across: a disc, or a ring `ringWidth` of the radius
// wide.
std::shared_ptr<const platform::Sprite> WorldDisc(const char* name, Color color, float worldSize,
                                                  float ringWidth = 1.0f) {
  constexpr int kPixels = 128;
  const auto disc = platform::MakeRingSprite(name, kPixels, ringWidth * kPixels * 0.5f, color);
  return std::make_shared<platform::Sprite>(name, disc->texture(), disc->rect(),
                                            platform::Vec2(0.5f), kPixels / worldSize);
}

// The lot's floor pad: a rounded slab with a thin ring, a wide one the player finds at a glance.
template <class Pad>
Pad& LotPad(Scene& scene, const char* name, GameObject& parent, Vec3 at, Color color) {
  auto& pad = level::FloorPad<Pad>(scene, name, &parent, at, 1.8f, [&](GameObject& pad) {
    Show(pad, platform::MakeRoundedBox({1.8f, 0.06f, 1.8f}, 0.25f, 3, color));
    GameObject& ring = Create(scene, "Ring", &pad, {0.0f, 0.08f, 0.0f});
    // Lying flat: the sprite's plane is its object's x-y.
    ring.transform().SetLocalRotation(platform::EulerDegrees({90.0f, 0.0f, 0.0f}));
    ring.AddComponent<platform::SpriteRenderer>().sprite =
        WorldDisc("Pad Ring", Color(1.0f), 1.5f, 0.18f);
    return level::PadLook{.ring = ring.AddComponent<SpriteRadialFill>()};
  });
  pad.delay = 0.25f;
  return pad;
}

Mesh Booth() {
  Mesh booth;
  booth.Append(platform::MakeBox({1.6f, 2.2f, 1.6f}, {0.95f, 0.9f, 0.8f, 1.0f}),
               At({0.0f, 1.1f, 0.0f}));
  booth.Append(platform::MakeBox({1.9f, 0.15f, 1.9f}, {0.2f, 0.45f, 0.85f, 1.0f}),
               At({0.0f, 2.3f, 0.0f}));
  // The sign post with the big "P".
  booth.Append(platform::MakeCylinder(0.06f, 3.0f, 8, {0.6f, 0.6f, 0.65f, 1.0f}),
               At({1.1f, 1.5f, 0.0f}));
  booth.Append(platform::MakeBox({0.9f, 0.9f, 0.08f}, {0.2f, 0.45f, 0.85f, 1.0f}),
               At({1.1f, 3.2f, 0.0f}));
  return booth;
}

Mesh BayLines() {
  // Two painted lines either side of the spot and a stop line at its far end.
  Mesh lines;
  const Color paint{0.95f, 0.95f, 0.95f, 1.0f};
  for (float side : {-1.0f, 1.0f})
    lines.Append(platform::MakeBox({0.1f, 0.02f, 4.4f}, paint),
                 At({side * kBaySpacing * 0.5f, 0.01f, 0.4f}));
  lines.Append(platform::MakeBox({kBaySpacing, 0.02f, 0.1f}, paint), At({0.0f, 0.01f, -1.8f}));
  return lines;
}

Prefab::Builder ClothPiece(const char* name, Mesh mesh) {
  auto shared = Share(std::move(mesh));
  return [name, shared](GameObject& root) {
    root.name = name;
    root.AddComponent<platform::SkinnedMeshRenderer>().sharedMesh = shared;
    root.AddComponent<Cloth>();
  };
}

std::vector<platform::PrefabOf<Cloth>> Pieces(const char* name,
                                              std::vector<std::pair<Mesh, int>> meshes) {
  std::vector<platform::PrefabOf<Cloth>> pieces;
  for (auto& [mesh, index] : meshes)
    pieces.emplace_back(std::string(name) + " " + std::to_string(index),
                        ClothPiece(name, std::move(mesh)));
  return pieces;
}

Prefab Hat(const char* name, Mesh mesh) {
  auto shared = Share(std::move(mesh));
  return Prefab(name, [name, shared](GameObject& root) {
    root.name = name;
    root.AddComponent<platform::MeshRenderer>().mesh = shared;
  });
}

// Customers' hats; none is the player's red cap.
std::vector<Prefab> Hats() {
  const Vec3 crown = art::kHeadCentre + Vec3(0.0f, 0.07f, 0.0f);
  const Color green{0.25f, 0.62f, 0.35f, 1.0f};
  Mesh cap;
  cap.Append(platform::MakeSphere(art::kHeadRadius + 0.03f, 12, 6, green), At(crown));
  cap.Append(platform::MakeBox({0.3f, 0.03f, 0.2f}, green), At(crown + Vec3(0.0f, 0.04f, 0.24f)));
  const Color straw{0.93f, 0.82f, 0.5f, 1.0f};
  Mesh sunHat;
  sunHat.Append(platform::MakeCylinder(0.38f, 0.03f, 16, straw),
                At(crown + Vec3(0.0f, 0.06f, 0.0f)));
  sunHat.Append(platform::MakeCylinder(0.2f, 0.18f, 16, straw),
                At(crown + Vec3(0.0f, 0.15f, 0.0f)));
  Mesh beanie;
  beanie.Append(platform::MakeSphere(art::kHeadRadius + 0.035f, 12, 6, {0.95f, 0.6f, 0.2f, 1.0f}),
                At(crown + Vec3(0.0f, 0.03f, -0.01f)));
  return {Hat("Cap", std::move(cap)), Hat("Straw Hat", std::move(sunHat)),
          Hat("Beanie", std::move(beanie))};
}

// Customers' looks, every mix of a skin, a hair and a shirt colour taken in turn. No shirt is
// blue: that, with the red cap, is how the player is told apart.
std::vector<std::shared_ptr<platform::Mesh>> CustomerLooks() {
  const Color skins[] = {
      {0.96f, 0.8f, 0.66f, 1.0f}, {0.8f, 0.6f, 0.45f, 1.0f}, {0.55f, 0.38f, 0.27f, 1.0f}};
  const Color hairs[] = {{0.12f, 0.1f, 0.1f, 1.0f},
                         {0.42f, 0.26f, 0.14f, 1.0f},
                         {0.92f, 0.78f, 0.45f, 1.0f},
                         {0.75f, 0.35f, 0.15f, 1.0f},
                         {0.78f, 0.78f, 0.8f, 1.0f}};
  const Color shirts[] = {{0.92f, 0.32f, 0.32f, 1.0f}, {0.98f, 0.8f, 0.3f, 1.0f},
                          {0.4f, 0.75f, 0.45f, 1.0f},  {0.7f, 0.45f, 0.8f, 1.0f},
                          {0.96f, 0.96f, 0.96f, 1.0f}, {0.98f, 0.58f, 0.25f, 1.0f},
                          {0.95f, 0.55f, 0.7f, 1.0f}};
  std::vector<art::PersonLook> mixes;
  for (std::size_t i = 0; i < 15; ++i)
    mixes.push_back({.skin = skins[i % std::size(skins)],
                     .hair = hairs[i % std::size(hairs)],
                     .shirt = shirts[i % std::size(shirts)]});
  std::vector<std::shared_ptr<platform::Mesh>> looks;
  for (platform::Mesh& body : art::UpperBodies(mixes))
    looks.push_back(Share(std::move(body)));
  return looks;
}

// Places by level; the tutorial's three upgrades take the lot from 3 to 10 places. Later bays come
// cheap: from minute 15 on a full lot is what holds the income back. The last level's price buys
// nothing. Apart from the lot's data, so counting the bays paints no icon.
std::vector<ParkingData::Upgrade> ParkingPlaceLevels() {
  return {{.value = 3, .price = 60},   {.value = 5, .price = 150},  {.value = 7, .price = 300},
          {.value = 10, .price = 250}, {.value = 13, .price = 400}, {.value = 16, .price = 520},
          {.value = 20, .price = 0}};
}

}  // namespace

std::shared_ptr<ParkingData> MarketParkingData() {
  auto data = std::make_shared<ParkingData>();
  data->name = "Parking Lot";
  data->thisName = "PARKING";
  data->icon = icons::Parking();
  data->price = 100;
  data->parkingPlaceCount = ParkingPlaceLevels();
  // Seconds between two cars. Few cars at first, so the early income is small and every
  // purchase shows; each level brings a quarter to two fifths more cars.
  data->advertising = {
      {.carTimeRange = {8.5f, 12.5f}, .price = 35}, {.carTimeRange = {6.0f, 9.0f}, .price = 60},
      {.carTimeRange = {4.0f, 7.0f}, .price = 110}, {.carTimeRange = {3.0f, 5.0f}, .price = 190},
      {.carTimeRange = {2.4f, 4.0f}, .price = 300}, {.carTimeRange = {2.0f, 3.2f}, .price = 420},
      {.carTimeRange = {1.6f, 2.6f}, .price = 0}};
  return data;
}

int BayCount() {
  return ParkingPlaceLevels().back().value;
}

Vec3 BayPosition(int id) {
  const int row = Car::RowOf(id);
  const int slot = row == 0 ? id : id - kFirstRowBays - (row - 1) * 30;
  const Vec3 centre = kRows[std::min<std::size_t>(row, kRows.size() - 1)];
  return {kFirstBayX - kBaySpacing * static_cast<float>(slot), 0.0f, centre.z - kBayDepth};
}

std::vector<platform::PrefabOf<Car>> CarTemplates() {
  struct Model {
    art::CarKind kind;
    Color paint;
    const char* name;
  };
  const Model models[] = {
      {art::CarKind::Hatchback, {0.9f, 0.25f, 0.2f, 1.0f}, "Red Hatchback"},
      {art::CarKind::Sedan, {0.2f, 0.45f, 0.85f, 1.0f}, "Blue Sedan"},
      {art::CarKind::Van, {0.95f, 0.95f, 0.92f, 1.0f}, "White Van"},
      {art::CarKind::Pickup, {0.3f, 0.6f, 0.3f, 1.0f}, "Green Pickup"},
      {art::CarKind::Sedan, {0.95f, 0.75f, 0.2f, 1.0f}, "Yellow Sedan"},
      {art::CarKind::Hatchback, {0.6f, 0.35f, 0.75f, 1.0f}, "Purple Hatchback"},
  };
  std::vector<platform::PrefabOf<Car>> cars;
  for (const Model& model : models) {
    // The first car drives in seconds after the start: its model's body and door are built then.
    const OnFirstUse meshes([model] {
      return std::pair(Share(art::CarBody(model.kind, model.paint)),
                       Share(art::CarDoor(model.kind, model.paint)));
    });
    const float half = art::CarHalfWidth(model.kind);
    const float hinge = art::CarDoorHinge(model.kind);
    cars.emplace_back(model.name, [meshes, half, hinge](GameObject& root) {
      Scene& scene = root.scene();
      const auto& [body, door] = meshes.Get();
      auto& car = root.AddComponent<Car>();
      // The driver's side: the buyer steps out half a metre beside the front door.
      car.doorPos = {-(half + 0.45f), 0.0f, hinge + 0.5f};
      Create(scene, "Body", &root).AddComponent<platform::MeshRenderer>().mesh = body;
      for (float side : {-1.0f, 1.0f}) {
        GameObject& panel = Create(scene, side < 0 ? "Door Left" : "Door Right", &root,
                                   {side * (half + 0.02f), 0.0f, hinge});
        panel.AddComponent<platform::MeshRenderer>().mesh = door;
      }
    });
  }
  return cars;
}

platform::PrefabOf<Buyer> BuyerTemplate() {
  struct Clothes {
    std::vector<std::shared_ptr<platform::Mesh>> looks;
    std::vector<Prefab> hats;
    std::vector<platform::PrefabOf<Cloth>> body, pants, shoes;
  };
  // Buyers step out of cars: what they wear is built when the first one does.
  const OnFirstUse clothes([] {
    return Clothes{.looks = CustomerLooks(),
                   .hats = Hats(),
                   .body = Pieces("Apron", {{art::Apron({0.95f, 0.95f, 0.9f, 1.0f}), 1}}),
                   .pants = Pieces("Trousers", {{art::Trousers({0.2f, 0.25f, 0.4f, 1.0f}), 1},
                                                {art::Trousers({0.45f, 0.35f, 0.25f, 1.0f}), 2}}),
                   .shoes = Pieces("Shoes", {{art::Shoes({0.15f, 0.12f, 0.1f, 1.0f}), 1}})};
  });
  return platform::PrefabOf<Buyer>("Buyer", [clothes](GameObject& root) {
    const auto& [looks, hats, body, pants, shoes] = clothes.Get();
    Scene& scene = root.scene();
    auto& agent = root.AddComponent<platform::NavMeshAgent>();
    agent.speed = 3.0f;
    agent.acceleration = 12.0f;
    agent.angularSpeed = 720.0f;
    agent.stoppingDistance = 0.0f;  // arrivals are checked to a tenth of a unit
    agent.radius = 0.3f;
    root.AddComponent<platform::Animator>();
    root.AddComponent<Buyer>();
    GameObject& figure = Create(scene, "Body", &root);
    auto& skin = figure.AddComponent<platform::SkinnedMeshRenderer>();
    skin.sharedMesh = looks.front();
    auto& random = figure.AddComponent<RandomCloth>();
    random.meshes = looks;
    random.hats = hats;
    auto& wear = root.AddComponent<Wear>();
    wear.skinnedMeshRenderer = skin;
    wear.cloths.body = body;
    wear.cloths.pants = pants;
    wear.cloths.shoes = shoes;
    wear.pants = 1;
    wear.shoes = 1;
  });
}

platform::PrefabOf<ThinkCloud> ThinkCloudTemplate() {
  auto cloud = WorldDisc("Think Cloud", Color(1.0f), 0.8f);
  auto puff = WorldDisc("Think Puff", Color(1.0f), 0.22f);
  return platform::PrefabOf<ThinkCloud>("Think Cloud", [cloud, puff](GameObject& root) {
    Scene& scene = root.scene();
    FaceCamera(root);
    auto& emote = root.AddComponent<Emote>();
    emote.thisRadius = 0.4f;
    // Grows a little past its size and settles.
    emote.scaleCurve = platform::AnimationCurve(
        {{0.0f, 0.0f, 0.0f, 3.0f}, {0.7f, 1.1f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    Create(scene, "Cloud", &root).AddComponent<platform::SpriteRenderer>().sprite = cloud;
    GameObject& trail = Create(scene, "Puff", &root, {-0.42f, -0.42f, 0.01f});
    trail.AddComponent<platform::SpriteRenderer>().sprite = puff;
    emote.tail = trail;
    auto& think = root.AddComponent<ThinkCloud>();
    GameObject& icon = Create(scene, "Icon", &root, {0.0f, 0.0f, -0.02f});
    icon.transform().SetLocalScale(Vec3(0.5f));
    think.spriteRenderer = icon.AddComponent<platform::SpriteRenderer>();
    GameObject& text = Create(scene, "Text", &root, {0.0f, -0.3f, -0.03f});
    think.text = text.AddComponent<platform::Text>();
    think.text->fontSize = 0.25f;
  });
}

platform::PrefabOf<SpriteRadialFill> LoadCircleTemplate() {
  auto ring = WorldDisc("Load Circle", {0.3f, 0.85f, 0.35f, 1.0f}, 0.6f, 0.3f);
  return platform::PrefabOf<SpriteRadialFill>("Load Circle", [ring](GameObject& root) {
    FaceCamera(root);
    root.AddComponent<platform::SpriteRenderer>().sprite = ring;
    root.AddComponent<SpriteRadialFill>();
    auto& emote = root.AddComponent<Emote>();
    emote.thisRadius = 0.3f;
    emote.scaleCurve = platform::AnimationCurve::EaseInOut();
  });
}

Parking& BuildCustomers(Scene& scene, GameManager& manager, GameManager::Layout& layout,
                        GameData& data) {
  data.thinkCloud = ThinkCloudTemplate();
  data.loadCircle = LoadCircleTemplate();
  layout.buyer = BuyerTemplate();
  manager.carSpawnPos = kCarSpawn;
  manager.parkingRowPos.assign(kRows.begin(), kRows.end());

  // Buyers walk round the building's walls as the player bumps into them; the walls stretch
  // with the wings and their footprints follow.
  for (const auto& volume : layout.marketColliders) {
    if (!volume) continue;
    if (auto* box = volume->GetComponent<platform::BoxCollider>()) {
      auto& wall = volume->AddComponent<platform::NavObstacle>();
      wall.center = box->center;
      wall.size = box->size;
    }
  }

  GameObject& lot = Create(scene, "Parking Lot");
  auto& parking = lot.AddComponent<Parking>();
  parking.data = MarketParkingData();
  parking.cars = CarTemplates();
  manager.parking = parking;

  GameObject& booth = Create(scene, "Parking Booth", &lot, kBoothPosition);
  Show(booth, Booth());
  auto& obstacle = booth.AddComponent<platform::NavObstacle>();
  obstacle.center = {0.0f, 1.1f, 0.0f};
  obstacle.size = {1.6f, 2.2f, 1.6f};
  parking.parkingStand = booth;
  parking.freeParkingPlacesCount =
      WorldLabel(scene, "Free Places", booth, {0.0f, 3.9f, 0.0f}, 0.8f);
  // The booth stands where an upright phone's right edge cuts it while the player buys the lot:
  // the count (up to two digits) keeps to the half of the booth in view.
  auto& keep = parking.freeParkingPlacesCount->gameObject().AddComponent<KeepOnScreen>();
  keep.halfWidth = 0.5f;
  keep.reach = 0.8f;

  auto& buy =
      LotPad<BuyPlace>(scene, "Parking Buy Place", lot, kBuyPadPosition, {0.3f, 0.3f, 0.35f, 1.0f});
  buy.priceTxt = WorldLabel(scene, "Price", buy.gameObject(), {0.0f, 0.3f, 0.0f}, 0.6f);
  parking.buyPlace = buy;

  auto& upgrade = LotPad<LoadPlace>(scene, "Parking Upgrade Place", lot, kUpgradePadPosition,
                                    {0.2f, 0.45f, 0.85f, 1.0f});
  upgrade.time = 1.0f;
  upgrade.triggers = {platform::Ref<platform::Component>(parking)};
  parking.upgradePlace = upgrade.gameObject();
  GameObject& marker = Create(scene, "Upgrade Marker", &upgrade.gameObject(), {0.0f, 2.2f, 0.0f});
  marker.transform().SetLocalScale(Vec3(0.12f));
  FaceCamera(marker);
  // The lot's icon, drawn large: the marker pulses between a small and a slightly larger scale.
  const auto& icon = parking.data->icon;
  marker.AddComponent<platform::SpriteRenderer>().sprite = std::make_shared<platform::Sprite>(
      "Upgrade Marker", icon->texture(), icon->rect(), platform::Vec2(0.5f), 12.0f);
  marker.SetActive(false);
  parking.upgradeIcon = marker;

  GameObject& bays = Create(scene, "Parking Bays", &lot);
  const auto lines = Share(BayLines());
  for (int id = 0, count = BayCount(); id < count; ++id) {
    GameObject& bay = Create(scene, "Parking Place " + std::to_string(id), &bays, BayPosition(id));
    bay.AddComponent<platform::MeshRenderer>().mesh = lines;
    auto& place = bay.AddComponent<ParkingPlace>();
    place.endPoint = Vec3(0.0f);
    place.getPoint = {0.0f, 0.0f, kBayTurn};
    parking.parkingPlaces.emplace_back(place);
  }
  return parking;
}

}  // namespace market
