/*
 * Reads the running scene into one ScreenView, the snapshot the bot decides from. Look starts with
 * the player and stick, then gathers pads, loose coins, the till, the parking sign, tutorial
 * arrows, the upgrade panel and the remaining buttons. Floor positions are flattened to height
 * zero, while overlay positions stay in screen pixels. Labels pass through PlainFirstLine, and
 * amounts go on through ReadAmount to become whole numbers. Nothing is kept between calls, so
 * parts that are hidden or absent leave their fields at the defaults.
 */
#include "bot/screen_view.h"

#include <cctype>
#include <cmath>

#include "core/game_manager.h"
#include "core/ui_money.h"
#include "customers/parking.h"
#include "platform/collider.h"
#include "platform/game_object.h"
#include "platform/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"
#include "player/stick_controller.h"
#include "stations/buy_place.h"
#include "stations/cash_register.h"
#include "stations/collect_money_collision.h"
#include "stations/money.h"
#include "stations/upgrade_element_ui.h"
#include "stations/upgrade_panel.h"

namespace market::bot {
namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

Vec3 OnFloor(Vec3 p) {
  return {p.x, 0.0f, p.z};
}

// The centre of an overlay rect in screen pixels (overlay world positions are pixels).
Vec2 ScreenCentre(const GameObject& object) {
  const auto* rect = object.GetComponent<platform::RectTransform>();
  if (!rect) return Vec2(object.transform().position());
  // Corners 0 and 2 lie diagonally opposite, so their mean is the middle wherever the pivot sits:
  // (100, 40) and (300, 80) give (200, 60).
  const auto corners = rect->GetWorldCorners();
  return Vec2(corners[0] + corners[2]) * 0.5f;
}

bool Shown(const platform::Ref<GameObject>& object) {
  return object && object->activeInHierarchy();
}

// A missing or hidden label gives no text, so a price read from it comes out as 0.
std::string TextOf(const platform::Ref<platform::Text>& label) {
  return label && label->gameObject().activeInHierarchy() ? label->text() : std::string();
}

const GameObject* Parent(const GameObject& object) {
  const platform::Transform* parent = object.transform().parent();
  return parent ? &parent->gameObject() : nullptr;
}

// The walk begins at the object itself, so an object counts as lying under itself.
bool Under(const GameObject& object, const GameObject& ancestor) {
  for (const platform::Transform* t = &object.transform(); t; t = t->parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}

// A pad belongs to the stand or lot it stands in.
void SeePad(const LoadPlace& place, ScreenView& view) {
  const GameObject* owner = Parent(place.gameObject());
  // The owner's name is the key ShoppingPlan remembers rows by, so a pad without a parent is left
  // out.
  if (!owner) return;
  SeenPad pad;
  pad.owner = owner->name;
  pad.position = OnFloor(place.transform().position());
  const auto* lot = owner->GetComponent<Parking>();
  pad.parkingLot = lot != nullptr;
  pad.till = owner->GetComponent<CashRegister>() != nullptr;
  // Every LoadPlace that is not a BuyPlace is taken for an upgrade pad.
  if (const auto* buy = dynamic_cast<const BuyPlace*>(&place)) {
    pad.kind = SeenPad::Kind::Buy;
    pad.price = ReadAmount(TextOf(buy->priceTxt));
  } else {
    pad.kind = SeenPad::Kind::Upgrade;
    const auto* stand = owner->GetComponent<Register>();
    // The marker hangs on the owner, not on the pad, and stands and the lot each hold their own,
    // so both are tried.
    pad.hint = (stand && Shown(stand->upgradeIcon)) || (lot && Shown(lot->upgradeIcon));
  }
  view.pads.push_back(pad);
}

void SeeTill(const CashRegister& till, const CollectMoneyCollision* area, ScreenView& view) {
  // An unbought stand shows no counter.
  if (!Shown(till.cass)) return;
  SeenTill seen;
  // The enabled trigger volume marks where to stand. With several of them the last one wins; with
  // none the spot stays at the origin.
  for (const platform::Collider* volume : till.gameObject().GetComponents<platform::Collider>())
    if (volume->isTrigger && volume->enabled()) seen.serveSpot = OnFloor(volume->bounds().center);
  if (area)
    if (const auto* volume = area->gameObject().GetComponent<platform::Collider>())
      seen.collectSpot = OnFloor(volume->bounds().center);
  seen.waiting = static_cast<int>(till.queue.queue.size());
  seen.cashiers = till.CashierCount();
  // Empty slots in the list are skipped, so the count covers only pickups that still exist.
  for (const auto& pickup : till.moneys)
    if (pickup) ++seen.stack;
  view.till = seen;
}

void SeePanel(ScreenView& view) {
  const GameManager* manager = GameManager::Instance.Get();
  if (!manager || !manager->upgradePanel) return;
  const platform::Ref<GameObject>& ui = manager->upgradePanel->upgradeUI;
  if (!Shown(ui)) return;
  view.panel.open = true;
  view.panel.position = Vec2(ui->transform().position());
  std::vector<const GameObject*> rowButtons;
  // Rows come from the manager's list, and hidden ones are dropped. An open panel with no visible
  // row therefore yields an empty list, which ShoppingPlan::NothingLeft reads as everything bought
  // there.
  for (const auto& row : manager->upgrades) {
    if (!row || !row->gameObject().activeInHierarchy() || !row->button) continue;
    const GameObject& button = row->button->gameObject();
    rowButtons.push_back(&button);
    view.panel.rows.push_back({PlainFirstLine(TextOf(row->discription)),
                               ReadAmount(TextOf(row->priceTxt)), ScreenCentre(button)});
  }
  // The close button is found by elimination: it is an interactable button inside the panel that
  // belongs to no row. A further button of that sort in the panel would replace it here, since the
  // last match wins.
  for (const platform::Button* button :
       ui->GetComponentsInChildren<platform::Button>(/*includeInactive=*/false)) {
    const GameObject& object = button->gameObject();
    bool isRow = false;
    for (const GameObject* rowButton : rowButtons)
      isRow = isRow || rowButton == &object;
    if (!isRow && button->IsInteractable()) view.panel.close = ScreenCentre(object);
  }
}

void SeeButtons(platform::Engine& engine, ScreenView& view) {
  const GameManager* manager = GameManager::Instance.Get();
  const GameObject* panel = manager && manager->upgradePanel && manager->upgradePanel->upgradeUI
                                ? manager->upgradePanel->upgradeUI.Get()
                                : nullptr;
  for (const platform::Button* button : engine.scene().FindObjectsOfType<platform::Button>()) {
    const GameObject& object = button->gameObject();
    // Buttons inside the panel are left to SeePanel, so a tap meant for a start screen never lands
    // on a purchase.
    if (!button->IsInteractable() || (panel && Under(object, *panel))) continue;
    const auto* label = object.GetComponentInChildren<platform::Text>();
    view.buttons.push_back({label ? PlainFirstLine(label->text()) : "", ScreenCentre(object)});
  }
}

// Tutorial arrows are known by their look (the component's name), so the bot needs nothing
// of the tutorial's code.
void SeeArrow(const GameObject& object, ScreenView& view) {
  for (const auto& component : object.components()) {
    // A view holds one arrow, so when several are up the last one visited stays.
    if (component->IsDestroyed() || component->TypeName() != "JumpArrow") continue;
    const auto* label = object.GetComponentInChildren<platform::Text>();
    view.arrow = SeenArrow{OnFloor(object.transform().position()),
                           label ? PlainFirstLine(label->text()) : ""};
  }
}

}  // namespace

// Currency signs, commas and other characters are passed over, so "$1,250" gives 1250. For "1.2K"
// the 1 is read whole, the point sets the fraction to 0.1, the 2 adds 0.2, and K multiplies 1.2 to
// 1200.
int ReadAmount(std::string_view text) {
  const std::string plain = PlainFirstLine(text);
  double value = 0.0;
  double fraction = 0.0;
  bool digits = false;
  for (char c : plain) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits = true;
      // A fraction above zero means the point has been passed; each further digit then weighs a
      // tenth of the one before.
      if (fraction > 0.0) {
        value += (c - '0') * fraction;
        fraction /= 10.0;
      } else {
        value = value * 10.0 + (c - '0');
      }
    } else if (c == '.' && digits) {
      fraction = 0.1;
    } else if ((c == 'K' || c == 'k') && digits) {
      value *= 1e3;
    } else if ((c == 'M' || c == 'm') && digits) {
      value *= 1e6;
    }
  }
  // Decimal fractions are inexact in binary, so a product can land just below the whole number; a
  // plain cast would cut it to one less.
  return static_cast<int>(std::lround(value));
}

std::string PlainFirstLine(std::string_view text) {
  std::string plain;
  bool inTag = false;
  for (char c : text) {
    if (c == '\n') break;
    // The opening bracket is noted before the append and the closing one after it, so neither
    // reaches the result: "<b>PRICE</b>" becomes "PRICE".
    if (c == '<') inTag = true;
    if (!inTag) plain += c;
    if (c == '>') inTag = false;
  }
  return plain;
}

// Works on a fresh view or one from an earlier Look. Without a player or stick instance the
// matching fields keep their previous values.
void FollowPlayer(ScreenView& view) {
  if (PlayerController* player = PlayerController::Instance.Get())
    view.player = OnFloor(player->transform().position());
  view.screenWidth = platform::Screen::width();
  view.screenHeight = platform::Screen::height();
  if (StickController* stick = StickController::Instance.Get()) {
    view.stickShown = Shown(stick->stickObj);
    // The border is in canvas units; the scale factor turns it into the screen pixels a finger
    // moves in.
    view.stickReach = stick->stickBorder * platform::Canvas::ScaleFactor();
  }
}

ScreenView Look(platform::Engine& engine) {
  ScreenView view;
  FollowPlayer(view);
  if (UIMoney* counter = UIMoney::Instance.Get()) view.money = ReadAmount(TextOf(counter->txt));

  platform::Scene& scene = engine.scene();
  for (const LoadPlace* place : scene.FindObjectsOfType<LoadPlace>())
    SeePad(*place, view);
  for (const Money* pickup : scene.FindObjectsOfType<Money>()) {
    const auto* volume = pickup->gameObject().GetComponent<platform::Collider>();
    // Stacked pickups take no touch; those on a trail are picked up by walking over them.
    if (!pickup->get && volume && volume->enabled())
      view.pickups.push_back(OnFloor(pickup->transform().position()));
  }
  if (const auto* till = scene.FindObjectOfType<CashRegister>())
    SeeTill(*till, scene.FindObjectOfType<CollectMoneyCollision>(), view);
  // A hidden sign leaves freeBays unset, which is different from a visible sign reading 0.
  if (const GameManager* manager = GameManager::Instance.Get())
    if (const Parking* lot = manager->parking.Get();
        lot && lot->freeParkingPlacesCount &&
        lot->freeParkingPlacesCount->gameObject().activeInHierarchy())
      view.freeBays = ReadAmount(lot->freeParkingPlacesCount->text());
  scene.ForEachObject([&](GameObject& object) {
    // SeeArrow checks only components, so hidden objects have to be dropped here.
    if (!object.IsDestroyed() && object.activeInHierarchy()) SeeArrow(object, view);
  });
  SeePanel(view);
  SeeButtons(engine, view);
  return view;
}

}  // namespace market::bot
