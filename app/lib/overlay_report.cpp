#include "app/lib/overlay_report.h"

#include <algorithm>
#include <array>

#include "core/game_manager.h"
#include "core/settings_panel.h"
#include "core/ui_money.h"
#include "platform/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/contrast.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "stations/upgrade_panel.h"

namespace market {
namespace {

using nlohmann::json;
using platform::Vec2;

json RectJson(platform::Rect r) {
  return {{"x", r.x}, {"y", r.y}, {"w", r.width}, {"h", r.height}};
}

// The screen-aligned box round an overlay object as it is drawn.
platform::Rect ScreenBox(const platform::RectTransform& rt) {
  const auto corners = rt.GetWorldCorners();
  Vec2 lo(corners[0]), hi(corners[0]);
  for (const auto& c : corners) {
    lo = glm::min(lo, Vec2(c));
    hi = glm::max(hi, Vec2(c));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

json BoxOf(const platform::GameObject* object) {
  if (!object || !object->activeInHierarchy()) return nullptr;
  const auto* rt = object->GetComponent<platform::RectTransform>();
  return rt ? RectJson(ScreenBox(*rt)) : json(nullptr);
}

// The worst contrast over points spread across the label; null where the world shows through
// the middle of it.
json LabelContrast(platform::GameObject& root, platform::Text& label) {
  const platform::Rect box = ScreenBox(label.rectTransform());
  const std::array<Vec2, 5> spots = {Vec2(0.5f), Vec2(0.3f, 0.3f), Vec2(0.7f, 0.3f),
                                     Vec2(0.3f, 0.7f), Vec2(0.7f, 0.7f)};
  json worst = nullptr;
  for (std::size_t i = 0; i < spots.size(); ++i) {
    const Vec2 pixel = box.min() + spots[i] * box.size();
    const auto backdrop = platform::BackdropAt(root, label, pixel);
    if (!backdrop) {
      if (i == 0) return nullptr;
      continue;
    }
    const float ratio = platform::ContrastRatio(label.drawColor(), *backdrop);
    if (worst.is_null() || ratio < worst.get<float>()) worst = ratio;
  }
  return worst;
}

void CollectControls(platform::GameObject& root, platform::GameObject& object, json& buttons,
                     json& labels) {
  if (!object.activeInHierarchy()) return;
  if (object.GetComponent<platform::Button>())
    buttons.push_back({{"name", object.name}, {"rect", BoxOf(&object)}});
  if (auto* label = object.GetComponent<platform::Text>();
      label && !label->text().empty() && label->drawColor().a > 0.0f)
    labels.push_back({{"name", object.name},
                      {"text", label->text()},
                      {"rect", BoxOf(&object)},
                      {"contrast", LabelContrast(root, *label)}});
  for (platform::Transform* child : object.transform().children())
    CollectControls(root, child->gameObject(), buttons, labels);
}

}  // namespace

json OverlayReport() {
  const float w = static_cast<float>(platform::Screen::width());
  const float h = static_cast<float>(platform::Screen::height());
  const platform::ScreenInsets in = platform::Screen::safeInsets();
  json report;
  report["screen"] = RectJson({0.0f, 0.0f, w, h});
  report["safeArea"] =
      RectJson({in.left, in.bottom, w - in.left - in.right, h - in.bottom - in.top});
  report["counter"] = BoxOf(UIMoney::Instance ? &UIMoney::Instance->gameObject() : nullptr);
  const GameManager* manager = GameManager::Instance.Get();
  const UpgradePanel* panel = manager ? manager->upgradePanel.Get() : nullptr;
  report["panel"] = BoxOf(panel ? panel->upgradeUI.Get() : nullptr);
  report["settings"] =
      BoxOf(SettingsPanel::Instance ? SettingsPanel::Instance->card.Get() : nullptr);
  json buttons = json::array(), labels = json::array();
  for (platform::Canvas* canvas : platform::UISystem::Current().canvases())
    CollectControls(canvas->gameObject(), canvas->gameObject(), buttons, labels);
  report["buttons"] = std::move(buttons);
  report["labels"] = std::move(labels);
  return report;
}

}  // namespace market
