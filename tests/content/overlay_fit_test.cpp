#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/lib/overlay_report.h"
#include "content/market_level.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/settings_panel.h"
#include "persistence/stored_keys.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/contrast.h"
#include "stations/register.h"
#include "stations/upgrade_element_ui.h"

namespace market {
namespace {

using nlohmann::json;

struct ScreenCase {
  int width, height;
  platform::ScreenInsets insets;  // as a notched phone reports them, in pixels
};

// Phones tall and less tall, a tablet, a phone on its side and a desktop window.
const ScreenCase kScreens[] = {
    {360, 800, {0, 24, 0, 32}},    {412, 915, {0, 34, 0, 47}},  {540, 960, {}},
    {820, 1180, {0, 20, 0, 24}},   {915, 412, {47, 21, 47, 0}}, {1920, 1080, {}},
    {1080, 2400, {0, 60, 0, 110}},  // 9:20 at full resolution
};

std::string Describe(const json& rect) {
  return rect.dump();
}

// Whether `inner` lies within `outer`, both as the report gives them.
::testing::AssertionResult Inside(const json& inner, const json& outer, const std::string& what) {
  if (inner.is_null()) return ::testing::AssertionFailure() << what << " is not shown";
  const float slack = 0.5f;
  const bool inside = inner["x"] >= outer["x"].get<float>() - slack &&
                      inner["y"] >= outer["y"].get<float>() - slack &&
                      inner["x"].get<float>() + inner["w"].get<float>() <=
                          outer["x"].get<float>() + outer["w"].get<float>() + slack &&
                      inner["y"].get<float>() + inner["h"].get<float>() <=
                          outer["y"].get<float>() + outer["h"].get<float>() + slack;
  if (inside) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << what << " " << Describe(inner) << " leaves " << Describe(outer);
}

// The real level on each screen with a stand's panel open, then with the settings open: every
// part stays in the safe area, every button is big enough to tap and every label on a panel can be
// read.
class OverlayFitTest : public ::testing::TestWithParam<ScreenCase> {
 protected:
  OverlayFitTest() {
    const ScreenCase& s = GetParam();
    platform::Screen::SetSize(s.width, s.height);
    platform::Screen::SetSafeInsets(s.insets);
    platform::Prefs::SetInt(keys::kTutorial, -1);
    platform::Prefs::SetInt(keys::Bought("Burger Register"), 1);
    // Enough for some rows and short of others, so both button looks are checked.
    platform::Prefs::SetInt(keys::kMoney, 30);
    BuildMarketLevel(engine);
    Frames(40);
  }
  ~OverlayFitTest() override {
    platform::Screen::SetSafeInsets({});
    platform::Screen::SetSize(1080, 1920);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine.Step(1.0 / 60.0);
  }
  Register& Burgers() {
    for (const auto& stand : GameManager::Instance->layout().registers)
      if (stand && stand->Name() == "Burger Register") return *stand;
    throw std::runtime_error("no burger stand");
  }
  // On a phone 44 px is the least a thumb hits reliably; the full-resolution phone's pixels are
  // smaller, so there it is a weaker check.
  void ExpectTouchable(const json& report) {
    for (const json& button : report["buttons"]) {
      const json& rect = button["rect"];
      EXPECT_GE(std::min(rect["w"].get<float>(), rect["h"].get<float>()), 44.0f)
          << button["name"].get<std::string>() << " " << rect;
    }
  }
  void ExpectReadable(const json& report) {
    int panelLabels = 0;
    for (const json& label : report["labels"]) {
      if (label["contrast"].is_null()) continue;
      ++panelLabels;
      EXPECT_GE(label["contrast"].get<float>(), platform::kReadableContrast)
          << "\"" << label["text"].get<std::string>() << "\" (" << label["name"] << ")";
    }
    EXPECT_GT(panelLabels, 5);
  }

  platform::Engine engine;
};

TEST_P(OverlayFitTest, PanelCounterAndButtonsStayInTheSafeAreaAndReadable) {
  Burgers().Load();
  Frames(30);  // the slide takes a third of a second
  json report = OverlayReport();
  const json& safe = report["safeArea"];
  EXPECT_TRUE(Inside(report["counter"], safe, "the counter"));
  EXPECT_TRUE(Inside(report["panel"], safe, "the panel"));
  const json& counter = report["counter"];
  const json& panel = report["panel"];
  const bool apart =
      counter["x"].get<float>() + counter["w"].get<float>() <= panel["x"].get<float>() ||
      counter["y"].get<float>() >= panel["y"].get<float>() + panel["h"].get<float>();
  EXPECT_TRUE(apart) << "the panel covers the counter: " << counter << " " << panel;
  int rows = 0;
  for (const json& button : report["buttons"]) {
    EXPECT_TRUE(Inside(button["rect"], safe, button["name"].get<std::string>()));
    rows += button["name"] == "Buy Button";
  }
  EXPECT_EQ(rows, 3) << "serviced time, cashiers and price";
  ExpectTouchable(report);
  // The digits sit in the middle of the pill's height, whatever moved it since start.
  for (const json& label : report["labels"]) {
    if (label["name"] != "Money Text") continue;
    const json& counter = report["counter"];
    const float labelMiddle = label["rect"]["y"].get<float>() + label["rect"]["h"].get<float>() / 2;
    const float pillMiddle = counter["y"].get<float>() + counter["h"].get<float>() / 2;
    EXPECT_NEAR(labelMiddle, pillMiddle, 0.05f * counter["h"].get<float>());
  }
  ExpectReadable(report);

  GameManager::Instance->HideUpgrades();
  SettingsPanel::Instance->Open();
  Frames(30);
  report = OverlayReport();
  EXPECT_TRUE(report["panel"].is_null()) << "closed";
  EXPECT_TRUE(Inside(report["settings"], report["safeArea"], "the settings"));
  ExpectTouchable(report);
  ExpectReadable(report);
}

// Everything on the stand bought through its panel: the note that takes the rows' place stays
// inside the panel and reads as well as they did.
TEST_P(OverlayFitTest, AFullyUpgradedStandsNoteFitsThePanel) {
  GameData::Default->AddMoney(100000);
  Burgers().Load();
  for (int taps = 0; !GameManager::Instance->upgrades.empty() && taps < 100; ++taps)
    GameManager::Instance->upgrades.front()->button->Click();
  ASSERT_TRUE(GameManager::Instance->upgrades.empty());
  Frames(30);
  const json report = OverlayReport();
  const json* note = nullptr;
  for (const json& label : report["labels"])
    if (label["name"] == "Fully Upgraded") note = &label;
  ASSERT_NE(note, nullptr) << "no note on the finished stand's panel";
  const json& panel = report["panel"];
  EXPECT_TRUE(Inside((*note)["rect"], panel, "the note"));
  // The panel ends just below the note rather than where a third row would.
  const float below = (*note)["rect"]["y"].get<float>() - panel["y"].get<float>();
  EXPECT_LT(below, panel["h"].get<float>() / 6) << (*note)["rect"] << " " << panel;
  ASSERT_FALSE((*note)["contrast"].is_null());
  EXPECT_GE((*note)["contrast"].get<float>(), platform::kReadableContrast);
}

INSTANTIATE_TEST_SUITE_P(Screens, OverlayFitTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace market
