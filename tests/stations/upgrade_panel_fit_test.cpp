/*
 * Checks that a panel's height follows its content: frame plus visible rows and their spacing, or
 * frame plus note, up to a maximum. One panel goes through all cases in turn, its rows rebuilt
 * each time, so the fit has to shrink and grow from the height the previous case left.
 */
#include "stations/upgrade_panel_fit.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "tests/platform/ui/ui_fixture.h"

namespace market {
namespace {

using platform::Vec2;

// A panel with a header and margin of 80 units around a column of 100-unit rows 10 apart, or a
// 60-unit note; at most 500 tall.
class UpgradePanelFitTest : public platform::testing::UiWorld {
 protected:
  UpgradePanelFitTest() {
    fit.rows = list.AddComponent<platform::VerticalLayoutGroup>();
    fit.rows->spacing = 10.0f;
    // Rows are created 10 tall; with this on, their preferred height of 100 counts instead.
    fit.rows->childControlHeight = true;
    fit.note = note;
    fit.noteHeight = 60.0f;
    fit.frame = 80.0f;
    fit.maxHeight = 500.0f;
  }
  // The first `hidden` rows are switched off, so 3 rows with 2 hidden leave just the last one
  // showing.
  void AddRows(int count, int hidden) {
    for (int i = 0; i < count; ++i) {
      platform::GameObject& row =
          AddRect("row", list.transform(), Vec2(0.0f), {900, 10}).gameObject();
      row.AddComponent<platform::LayoutElement>().preferredHeight = 100.0f;
      row.SetActive(i >= hidden);
    }
  }

  platform::RectTransform& panel = AddRect("panel", root, Vec2(0.0f), {1000, 980});
  platform::GameObject& list =
      AddRect("rows", panel.transform(), Vec2(0.0f), {944, 700}).gameObject();
  platform::GameObject& note =
      AddRect("note", panel.transform(), Vec2(0.0f), {900, 60}).gameObject();
  UpgradePanelFit& fit = panel.gameObject().AddComponent<UpgradePanelFit>();
};

TEST_F(UpgradePanelFitTest, ThePanelIsAsTallAsWhatItHolds) {
  struct Case {
    std::string name;
    int rows, hidden;
    bool note;
    float height;
  };
  // Three rows need 80 + 300 + 20 = 400. Five would need 80 + 500 + 40 = 620 and stop at 500.
  // Hidden rows add neither height nor spacing, hence 180.
  const Case cases[] = {
      {"three rows", 3, 0, false, 80 + 3 * 100 + 2 * 10},
      {"one row", 1, 0, false, 80 + 100},
      {"only the note", 0, 0, true, 80 + 60},
      {"rows the tutorial hid take no room", 3, 2, false, 80 + 100},
      {"more rows than the screen was laid out for", 5, 0, false, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removal has to be immediate: the loop ends on childCount, which a deferred destroy would not
    // lower in time.
    while (list.transform().childCount() > 0)
      engine.scene().DestroyImmediate(list.transform().GetChild(0).gameObject());
    AddRows(c.rows, c.hidden);
    note.SetActive(c.note);
    Frame();
    EXPECT_FLOAT_EQ(panel.rect().size().y, c.height);
  }
}

}  // namespace
}  // namespace market
