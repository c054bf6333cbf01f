#include "content/tutorial_content.h"

#include <memory>
#include <string>
#include <vector>

#include "content/level_building.h"
#include "content/tutorial_art.h"
#include "customers/parking.h"
#include "customers/parking_place.h"
#include "platform/curve.h"
#include "platform/material.h"
#include "platform/spline.h"
#include "platform/sprite_renderer.h"
#include "platform/sprite_shapes.h"
#include "platform/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/stick_controller.h"
#include "stations/buy_place.h"
#include "stations/cash_register.h"
#include "stations/food_register.h"
#include "stations/spline_money.h"
#include "stations/upgrade_panel.h"
#include "tutorial/jump_arrow.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_hand.h"

namespace market {
namespace {

using level::Create;
using level::Rect;

using platform::Color;
using platform::GameObject;
using platform::Ref;
using platform::Scene;
using platform::Vec2;
using platform::Vec3;

// Long enough to see where the camera went and what lies there, short enough not to bore.
constexpr float kCameraShowTime = 2.0f;
// Money rows stop this short of their pad, so the last pickup is not under the ring.
constexpr float kShortOfPad = 1.5f;
// Pause between two pickups being laid: a row of a few dozen rolls out in about a second.
constexpr float kLayPause = 0.03f;
// The clear spot, as a fraction of the screen height: the buy button with a margin all round.
constexpr float kSpotRadius = 0.075f;
constexpr Color kBlackoutColor{0.02f, 0.03f, 0.09f, 0.74f};
// How far the arrow's label stands over the arrow's middle, in world units.
constexpr float kLabelLift = 1.4f;
// The label's letter height, in world units: read from the camera above on a phone.
constexpr float kLabelSize = 0.45f;

Vec3 Ground(Vec3 p) {
  return {p.x, 0.0f, p.z};
}

// A row through `via` that ends a step short of `pad`, approached from the last point.
std::vector<Vec3> RowTo(std::vector<Vec3> via, const GameObject& pad) {
  const Vec3 target = Ground(pad.transform().position());
  via.push_back(target - glm::normalize(target - via.back()) * kShortOfPad);
  return via;
}

platform::PrefabOf<SplineMoney> MoneyRow(const std::string& name, std::vector<Vec3> points) {
  return platform::PrefabOf<SplineMoney>(name, [points](GameObject& root) {
    root.AddComponent<platform::Spline>().SetControlPoints(points);
    auto& row = root.AddComponent<SplineMoney>();
    row.delayCurve = platform::AnimationCurve({{0.0f, kLayPause, 0.0f, 0.0f}});
  });
}

platform::PrefabOf<JumpArrow> ArrowTemplate() {
  return platform::PrefabOf<JumpArrow>("Tutorial Arrow", [](GameObject& root) {
    Scene& scene = root.scene();
    auto& arrow = root.AddComponent<JumpArrow>();
    // The picture and its label bob together and each faces the camera.
    GameObject& bob = Create(scene, "Bob", &root);
    platform::Tween::LocalMoveAxis(bob.transform(), platform::Axis::Y, 0.35f, 0.45f)
        .SetEase(platform::Ease::InOutSine)
        .SetLoops(-1, platform::LoopType::Yoyo)
        .SetOwner(bob);
    GameObject& picture = Create(scene, "Arrow", &bob);
    level::FaceCamera(picture);
    auto& sprite = picture.AddComponent<platform::SpriteRenderer>();
    sprite.sprite = art::TutorialArrow();
    arrow.arrow = sprite;
    // Straight above the arrow rather than up the picture's leaning plane, which would take it
    // back into a wall behind the arrow.
    auto& text = level::WorldLabel(scene, "Label", bob, {0.0f, kLabelLift, 0.0f}, kLabelSize);
    // As wide as the longest label, "STAND FOR UPGRADE", and as tall as its letters: the arrow
    // keeps this much on the screen and clear of the money counter and its own picture.
    platform::RectTransform::Of(text.gameObject()).SetSizeDelta({4.7f, 0.7f});
    text.SetText("STAND FOR BUY");
    arrow.txt = text;
  });
}

platform::Prefab BlackoutTemplate() {
  return platform::Prefab("Blackout", [](GameObject& root) {
    // Larger than the screen, so no edge shows on any shape of phone.
    auto& rect = platform::RectTransform::Of(root);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({400.0f, 400.0f});
    auto& image = root.AddComponent<platform::Image>();
    image.color = kBlackoutColor;
    // Taps go through to the one button left in the spot.
    image.raycastTarget = false;
    image.material =
        std::make_shared<platform::Material>("Blackout", platform::ShaderKind::UiSpotlight);
    image.material->SetFloat("_Radius", kSpotRadius);
  });
}

// The hand picture with its fingertip on the object's position.
platform::Image& HandPicture(Scene& scene, GameObject& parent, float size,
                             std::shared_ptr<const platform::Sprite> picture) {
  GameObject& hand = Create(scene, "Hand", &parent);
  Rect(hand, {0.5f, 0.5f}, Vec2(0.0f), Vec2(size)).SetPivot(art::kHandFingertip);
  auto& image = hand.AddComponent<platform::Image>();
  image.sprite = std::move(picture);
  image.raycastTarget = false;
  return image;
}

platform::Prefab PointingHandTemplate(std::shared_ptr<const platform::Sprite> picture) {
  return platform::Prefab("Pointing Hand", [picture](GameObject& root) {
    Scene& scene = root.scene();
    Rect(root, {0.5f, 0.5f}, Vec2(0.0f), Vec2(0.0f));
    // Mirrored, leaning in from below left: upgrade buttons sit at the right of the panel, so
    // the hand's body stays on the screen. It taps the button and lifts again, over and over;
    // the fingertip lands just below the button's middle so the price stays readable.
    GameObject& tilt = Create(scene, "Tilt", &root, {-14.0f, -30.0f, 0.0f});
    tilt.transform().SetLocalRotation(platform::EulerDegrees({0.0f, 0.0f, -16.0f}));
    tilt.transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    platform::Image& hand = HandPicture(scene, tilt, 290.0f, picture);
    platform::Transform& t = hand.transform();
    platform::Tween::LocalMove(t, {22.0f, -30.0f, 0.0f}, 0.42f)
        .SetEase(platform::Ease::InOutSine)
        .SetLoops(-1, platform::LoopType::Yoyo)
        .SetOwner(hand.gameObject());
  });
}

// The hand that mirrors the player's finger while the stick's hint is up, resting under it.
void BuildFingerHand(Scene& scene, GameObject& hint,
                     std::shared_ptr<const platform::Sprite> picture) {
  GameObject& root = Create(scene, "Finger Hand", &hint);
  Rect(root, {0.5f, 0.5f}, {60.0f, -170.0f}, Vec2(0.0f));
  auto& follower = root.AddComponent<TutorialHand>();
  GameObject& trail = Create(scene, "Trail", &root);
  Rect(trail, {0.5f, 0.5f}, Vec2(0.0f), Vec2(0.0f));
  follower._trailHolder = trail;
  follower._handImage = HandPicture(scene, root, 190.0f, std::move(picture));
  follower._clickMoveTime = 0.18f;
  follower._useTrail = true;
  follower._trailSpawnDistance = 60.0f;
  follower._trailLifeTime = 0.35f;
  follower._trailImagePrefab = platform::PrefabOf<platform::Image>("Trail Mark", [](GameObject& m) {
    Rect(m, {0.5f, 0.5f}, Vec2(0.0f), {56.0f, 56.0f});
    auto& image = m.AddComponent<platform::Image>();
    image.sprite = art::TrailMark();
    image.raycastTarget = false;
  });
}

// A soft ring on the floor round the first stand's cashier: standing inside speeds it up.
GameObject& BuildBoostArea(Scene& scene, const Register& stand, float range) {
  const Vec3 centre = stand.cashierPos.empty()
                          ? stand.transform().position()
                          : stand.transform().TransformPoint(stand.cashierPos.front());
  GameObject& area = Create(scene, "Boost Area", nullptr, Ground(centre) + Vec3(0.0f, 0.02f, 0.0f));
  area.transform().SetLocalRotation(platform::EulerDegrees({90.0f, 0.0f, 0.0f}));
  constexpr int kPixels = 256;
  const float scale = 2.0f * range * platform::Sprite::kDefaultPixelsPerUnit / kPixels;
  area.transform().SetLocalScale(Vec3(scale));
  auto& disc = area.AddComponent<platform::SpriteRenderer>();
  disc.sprite = platform::MakeCircleSprite("Boost Area", kPixels, {1.0f, 0.9f, 0.35f, 0.16f});
  GameObject& rim = Create(scene, "Boost Rim", &area);
  rim.AddComponent<platform::SpriteRenderer>().sprite =
      platform::MakeRingSprite("Boost Rim", kPixels, 10.0f, {1.0f, 0.86f, 0.25f, 0.8f});
  return area;
}

}  // namespace

void BuildTutorial(Scene& scene, const GameManager& manager, const GameManager::Layout& layout,
                   Parking& parking, const GameData& data, StickController& stick, Vec3 door) {
  Register* till = nullptr;
  std::vector<Register*> food;
  for (const auto& stand : layout.registers) {
    if (!stand) continue;
    if (dynamic_cast<CashRegister*>(stand.Get()))
      till = till ? till : stand.Get();
    else
      food.push_back(stand.Get());
  }
  if (!till || food.size() < 2 || !till->buyPlace || !food[0]->buyPlace || !food[1]->buyPlace ||
      !parking.buyPlace || !parking.data || !manager.upgradePanel || !till->upgradePlace ||
      !food[0]->upgradePlace || !parking.upgradePlace)
    return;

  GameObject& object = Create(scene, "Tutorial");
  auto& tutorial = object.AddComponent<Tutorial>();
  tutorial.jumpArrow = ArrowTemplate();
  tutorial.buyPlaces = {till->buyPlace, food[0]->buyPlace, parking.buyPlace};
  for (std::size_t i = 1; i < food.size(); ++i)
    tutorial.buyPlaces.push_back(food[i]->buyPlace);
  tutorial.firstCashRegisterData = till->data;
  tutorial.firstFoodRegisterData = food[0]->data;
  tutorial.secondFoodRegisterData = food[1]->data;
  tutorial.parkingData = parking.data;

  GameObject& tillPad = till->buyPlace->gameObject();
  GameObject& standPad = food[0]->buyPlace->gameObject();
  GameObject& lotPad = parking.buyPlace->gameObject();
  const Vec3 outside = door - Vec3(0.0f, 0.0f, 2.5f);
  const Vec3 inside = door + Vec3(0.0f, 0.0f, 1.5f);
  const Vec3 tillSpot = Ground(tillPad.transform().position());
  const Vec3 standSpot = Ground(standPad.transform().position());
  tutorial.cashRegisterSplineMoney =
      MoneyRow("Cash Register Money", RowTo({outside, inside}, tillPad));
  tutorial.foodRegisterSplineMoney =
      MoneyRow("Food Stand Money", RowTo({tillSpot + Vec3(-1.2f, 0.0f, -0.8f)}, standPad));
  tutorial.parkingSplineMoney = MoneyRow(
      "Parking Money",
      RowTo({standSpot + Vec3(1.5f, 0.0f, -1.5f), inside, door - Vec3(0.0f, 0.0f, 1.0f)}, lotPad));
  // Upgrade money lies in front of its pad, on the side the player comes from.
  const auto approach = [](const Ref<GameObject>& pad) {
    const Vec3 at = Ground(pad->transform().position());
    return std::vector<Vec3>{at + Vec3(2.6f, 0.0f, -2.4f), at + Vec3(0.9f, 0.0f, -0.9f)};
  };
  tutorial.foodRegisterUpgradeSplineMoney =
      MoneyRow("Item Price Money", approach(food[0]->upgradePlace));
  tutorial.cashRegisterUpgradeSplineMoney = MoneyRow("Cashier Money", approach(till->upgradePlace));
  tutorial.parkingUpgradeSplineMoney =
      MoneyRow("Parking Places Money",
               RowTo({inside, door - Vec3(0.0f, 0.0f, 1.0f)}, *parking.upgradePlace));

  tutorial.parking = parking;
  tutorial.firstCashRegister = *till;
  tutorial.firstFoodRegister = *food[0];
  tutorial.cameraShowTime = kCameraShowTime;
  tutorial.hidePlaces = {till->upgradePlace, food[0]->upgradePlace, parking.upgradePlace,
                         food[1]->buyPlace->gameObject()};
  tutorial.cashRegisterUpgradePlane = till->upgradePlace;
  tutorial.foodRegisterUpgradePlane = food[0]->upgradePlace;
  tutorial.parkingUpgradePlane = parking.upgradePlace;
  tutorial.newFoodRegisterBuyPlace = food[1]->buyPlace->gameObject();
  // The bays the three place-count upgrades add.
  const auto& places = parking.data->parkingPlaceCount;
  if (places.size() > static_cast<std::size_t>(Tutorial::kPlaceCountUpgrades)) {
    const int from = places.front().value;
    const int to = places[Tutorial::kPlaceCountUpgrades].value;
    for (int id = from; id < to && id < static_cast<int>(parking.parkingPlaces.size()); ++id)
      if (parking.parkingPlaces[id])
        tutorial.newParkingPlaces.emplace_back(parking.parkingPlaces[id]->gameObject());
  }
  tutorial.boostArea = BuildBoostArea(scene, *food[0], data.boostAreaRange);
  GameObject* panel = manager.upgradePanel->upgradeUI.Get();
  tutorial.upgrades = panel;
  if (manager.upgradeList) tutorial.upgradesGroup = manager.upgradeList;
  if (platform::Transform* close = panel ? panel->transform().Find("Close") : nullptr)
    tutorial.closeButton = close->gameObject();
  tutorial.blackout = BlackoutTemplate();
  // Both hands show one picture: it is the largest the level paints.
  const auto hand = art::PointingHand();
  tutorial.pointingHand = PointingHandTemplate(hand);

  if (stick.tutorial) BuildFingerHand(scene, *stick.tutorial, hand);
}

}  // namespace market
