#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "customers/buyer.h"
#include "platform/animator.h"
#include "platform/collider.h"
#include "platform/prefs.h"
#include "platform/spline.h"
#include "platform/sprite_renderer.h"
#include "platform/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "stations/buy_place.h"
#include "stations/cash_register.h"
#include "stations/cashier.h"
#include "stations/food_register.h"
#include "stations/money.h"
#include "stations/sprite_radial_fill.h"
#include "stations/upgrade_element_ui.h"
#include "stations/upgrade_panel.h"
#include "tests/core/market_world.h"

namespace market::testing {

// The market world with what the stands need: a cashier and a pickup template, the upgrade
// panel with its row template, and helpers that build pads and stands the way the level does.
// `build` runs inside the level's construction, before the start-up brings the stands up.
inline std::shared_ptr<const platform::Sprite> Picture(const char* name) {
  return std::make_shared<platform::Sprite>(
      name, std::make_shared<platform::Texture>(name, 2, 2, platform::Color(1.0f)));
}

class StationWorld {
 public:
  static constexpr float kFrame = MarketWorld::kFrame;
  // Far enough from everything that the player touches nothing there.
  static constexpr platform::Vec3 kAway{-9.0f, 0.0f, -9.0f};

  explicit StationWorld(std::function<void(StationWorld&)> build = {})
      : world([this, build = std::move(build)](const MarketWorld::Parts& parts) {
          scene = &parts.manager.gameObject().scene();
          data = &parts.data;
          manager = &parts.manager;
          Prepare();
          if (build) build(*this);
          parts.manager.SetLayout(layout);
        }) {}

  void Prepare() {
    data->boostAreaRange = 2.0f;
    data->cashRegisterCollectMoneyDelay = 0.1f;
    data->moneyTakeAnimTime = 0.5f;
    data->moneyTakeAnimCurve = platform::AnimationCurve::Linear();
    data->cashRegisterMoneySpawnCurve = platform::AnimationCurve::Linear();
    data->boostArrow = platform::Prefab("Arrow", [](platform::GameObject&) {});
    data->money = platform::PrefabOf<Money>("Money", [](platform::GameObject& root) {
      root.AddComponent<Money>();
      root.AddComponent<platform::BoxCollider>().isTrigger = true;
      root.transform().SetLocalScale(platform::Vec3(0.83f));
    });
    manager->cashier = platform::PrefabOf<Cashier>("Cashier", [](platform::GameObject& root) {
      root.AddComponent<platform::Animator>();
      root.AddComponent<Cashier>();
    });
    manager->canvas = scene->Create("Effects Canvas");
    BuildPanel();
  }

  void BuildPanel() {
    auto& host = scene->Create("Upgrade Panel");
    panel = &host.AddComponent<UpgradePanel>();
    panel->upgradeUI = scene->Create("Panel", &host.transform());
    panel->upgradeUI->SetActive(false);
    panel->upgradesName = scene->Create("Name", &host.transform()).AddComponent<platform::Text>();
    panel->upgradesIcon = scene->Create("Icon", &host.transform()).AddComponent<platform::Image>();
    manager->upgradeList = scene->Create("Rows", &panel->upgradeUI->transform());
    panel->fullyUpgraded = scene->Create("Fully Upgraded", &panel->upgradeUI->transform());
    manager->upgradePanel = panel;
    panel->upgrade = platform::PrefabOf<UpgradeElementUI>("Row", [](platform::GameObject& root) {
      platform::Scene& s = root.scene();
      auto& row = root.AddComponent<UpgradeElementUI>();
      auto label = [&](const char* name) {
        return platform::Ref<platform::Text>(
            s.Create(name, &root.transform()).AddComponent<platform::Text>());
      };
      row.lvl = label("Level");
      row.discription = label("Description");
      row.priceTxt = label("Price");
      row.percent = label("Percent");
      row.sprite = s.Create("Icon", &root.transform()).AddComponent<platform::Image>();
      auto& button = s.Create("Button", &root.transform());
      row.buttonImage = button.AddComponent<platform::Image>();
      row.button = button.AddComponent<platform::Button>();
      auto& slider = s.Create("Slider", &root.transform());
      platform::RectTransform::Of(slider);
      row.slider = slider.AddComponent<platform::Slider>();
      row.activeButton = Picture("Active");
      row.inactiveButton = Picture("Inactive");
      row.sparkle = platform::Prefab("Sparkle", [](platform::GameObject&) {});
      row.glow = platform::Prefab(
          "Glow", [](platform::GameObject& g) { g.AddComponent<platform::Image>(); });
    });
  }

  // A pad with a trigger volume, its ring and its price label.
  template <class Pad>
  Pad& MakePad(const std::string& name, platform::Vec3 at, float delay, float time = 1.0f) {
    auto& object = scene->Create(name);
    object.transform().SetPosition(at);
    auto& box = object.AddComponent<platform::BoxCollider>();
    box.isTrigger = true;
    box.size = platform::Vec3(1.5f);
    auto& ring = scene->Create(name + " Ring", &object.transform());
    ring.AddComponent<platform::SpriteRenderer>();
    auto& pad = object.AddComponent<Pad>();
    pad.fillSprite = ring.AddComponent<SpriteRadialFill>();
    pad.delay = delay;
    pad.time = time;
    if constexpr (std::is_same_v<Pad, BuyPlace>)
      pad.priceTxt =
          scene->Create(name + " Price", &object.transform()).AddComponent<platform::Text>();
    return pad;
  }

  // A stand at `at` with its buy place beside it, upgrade place, counter and hint; its queue
  // runs along +z from the counter.
  template <class Stand>
  Stand& MakeStand(std::shared_ptr<RegisterData> asset, platform::Vec3 at) {
    auto& object = scene->Create(asset->name);
    object.transform().SetPosition(at);
    auto& stand = object.AddComponent<Stand>();
    stand.data = asset;
    stand.buyPlace = MakePad<BuyPlace>(asset->name + " Buy", at + platform::Vec3(3, 0, 0), 0.0f);
    stand.cass = scene->Create("Counter", &object.transform());
    stand.upgradePlace = scene->Create("Upgrade Place", &object.transform());
    stand.upgradeIcon = scene->Create("Hint", &object.transform());
    stand.upgradeIcon->SetActive(false);
    stand.cashierPos = {{-1, 0, -1}, {0, 0, -1}, {1, 0, -1}};
    auto& line = scene->Create("Queue", &object.transform()).AddComponent<platform::Spline>();
    // The entry point lies well behind the front places, so a served buyer that turns to the
    // next stand does not find itself at this one's entry and join it again.
    line.SetControlPoints({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}});
    stand.queue.spline = line;
    layout.registers.push_back(stand);
    return stand;
  }

  Buyer& MakeBuyer() {
    auto& buyer = scene->Create("Buyer").AddComponent<Buyer>();
    buyer.Init();
    return buyer;
  }

  // Puts the buyer in the stand's line, standing on its place, and reports it there.
  static void Line(Register& stand, Buyer& buyer) {
    buyer.transform().SetPosition(stand.queue.Add(buyer));
    buyer.curQueue = &stand.queue;
    stand.queue.CameUp(buyer);
  }

  void PlayerAt(platform::Vec3 at) { world.player->transform().SetPosition(at); }
  void Frame(float dt = kFrame) { world.Frame(dt); }
  void Frames(int count, float dt = kFrame) { world.Frames(count, dt); }
  void Run(float seconds) { world.Run(seconds); }
  static std::int32_t Wallet() { return GameData::GetPlayerMoney(); }
  void SetMoney(std::int32_t money) {
    GameData::SetPlayerMoney(money);
    GameData::Default->UpdateUIMoney();
  }

  platform::Scene* scene = nullptr;
  GameData* data = nullptr;
  GameManager* manager = nullptr;
  UpgradePanel* panel = nullptr;
  GameManager::Layout layout;
  MarketWorld world;  // last: its construction runs the hook above
};

// A stand asset with the given tables.
inline std::shared_ptr<RegisterData> Asset(std::string name,
                                           std::vector<RegisterData::Upgrade> servicedTime,
                                           std::vector<RegisterData::Upgrade2> cashierCount,
                                           std::vector<RegisterData::Upgrade3> itemPrice = {}) {
  auto asset = std::make_shared<RegisterData>();
  asset->name = std::move(name);
  asset->foodName = asset->name + " Stand";
  asset->price = 50;
  asset->servicedTime = std::move(servicedTime);
  asset->cashierCount = std::move(cashierCount);
  asset->itemPrice = std::move(itemPrice);
  return asset;
}

}  // namespace market::testing
