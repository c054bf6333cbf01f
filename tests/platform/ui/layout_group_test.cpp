/*
 * Lays out rows with vertical and horizontal groups and compares where they end up. The fixture
 * builds a list with its rows and remembers them; a frame then lets the group place them, and the
 * result is read as boxes measured from the parent's top left. Expected values can therefore be
 * added up by hand from padding, row sizes and spacing. The tests go from plain stacking to
 * alignment, controlled sizes and nested lists.
 */
#include "platform/ui/layout_group.h"

#include <string>
#include <vector>

#include "platform/ui/layout_element.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform {
namespace {

// Top-left corner of a rect, from the top-left of its parent (x rightward, y downward), and its
// size: the numbers a designer reads off a layout.
struct Box {
  float x, y, w, h;
  // Compares floats exactly, which suits the whole numbers expected here; sizes that come from a
  // division are checked with a tolerance instead.
  bool operator==(const Box&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it to print boxes in failure
// messages.
void PrintTo(const Box& b, std::ostream* os) {
  *os << "{" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << "}";
}

// Turns pivot-relative, y-up coordinates into offsets from the parent's top left. With centred
// pivots, a 100 x 50 child at (-140, 255) in a 400 x 600 parent gives x = -140 - 50 + 200 = 10 and
// y = 300 - 280 = 20. The child must have a parent with a rect, and its scale is ignored.
Box BoxIn(RectTransform& child) {
  RectTransform& parent = *child.parentRect();
  const Rect p = parent.rect();
  const Rect r = child.rect();
  const Vec3 local = child.transform().localPosition();
  return {local.x + r.x - p.x, (p.y + p.height) - (local.y + r.y + r.height), r.width, r.height};
}

class LayoutGroupTest : public testing::UiWorld {
 protected:
  // A 400 x 600 list at the centre of the canvas, with rows of the given heights.
  template <class Group>
  Group& MakeList(const std::vector<float>& heights, Vec2 size = {400, 600}) {
    list = &AddRect("list", root, {0, 0}, size);
    Group& group = list->gameObject().AddComponent<Group>();
    // Each row starts at a different offset, so a correct result shows that the group moved it.
    for (std::size_t i = 0; i < heights.size(); ++i)
      rows.push_back(&AddRect("row" + std::to_string(i), list->transform(), {13.0f * i, -7.0f * i},
                              {100, heights[i]}));
    return group;
  }
  // Reads every remembered row, so it must not be called once one of them has been destroyed.
  std::vector<Box> Boxes() {
    std::vector<Box> out;
    for (RectTransform* r : rows)
      out.push_back(BoxIn(*r));
    return out;
  }

  RectTransform* list = nullptr;
  std::vector<RectTransform*> rows;
};

TEST_F(LayoutGroupTest, ColumnStacksActiveChildrenInSiblingOrder) {
  auto& group = MakeList<VerticalLayoutGroup>({50, 60, 70});
  group.padding = {10, 10, 20, 0};
  group.spacing = 5;
  Frame();
  // Top padding 20, then 20 + 50 + 5 = 75 and 75 + 60 + 5 = 140.
  EXPECT_EQ(Boxes(), (std::vector<Box>{{10, 20, 100, 50}, {10, 75, 100, 60}, {10, 140, 100, 70}}));

  rows[1]->gameObject().SetActive(false);
  rows[2]->transform().SetAsFirstSibling();
  Frame();
  EXPECT_EQ(BoxIn(*rows[2]), (Box{10, 20, 100, 70}));
  EXPECT_EQ(BoxIn(*rows[0]), (Box{10, 95, 100, 50})) << "the hidden row leaves no gap";
}

TEST_F(LayoutGroupTest, ReplacementCreatedAtAnIndexTakesTheBoughtRowsPlace) {
  MakeList<VerticalLayoutGroup>({100, 100, 100});
  Frame();
  RectTransform& replacement = AddRect("replacement", list->transform(), {0, 0}, {100, 100});
  replacement.transform().SetSiblingIndex(1);
  // At this point the order is row 0, replacement, row 1, row 2. The destroyed row must take no
  // space in the very next layout, or row 2 would land at 300.
  engine.scene().Destroy(rows[1]->gameObject());
  Frame();
  EXPECT_EQ(BoxIn(replacement), (Box{0, 100, 100, 100}));
  EXPECT_EQ(BoxIn(*rows[2]), (Box{0, 200, 100, 100}));
}

TEST_F(LayoutGroupTest, ChildAlignmentPlacesTheBlockAndEachChild) {
  struct Case {
    Alignment alignment;
    Box first;  // rows 100 wide, 50 and 60 high, spacing 10, in a 400 x 600 column
  };
  // The block is 50 + 10 + 60 = 120 high, leaving 480 spare: 240 above it when centred, 480 at the
  // bottom. Across, 400 - 100 = 300 is spare, so 150 centres a row.
  const std::vector<Case> cases = {
      {Alignment::TopLeft, {0, 0, 100, 50}},         {Alignment::Top, {150, 0, 100, 50}},
      {Alignment::Center, {150, 240, 100, 50}},      {Alignment::Right, {300, 240, 100, 50}},
      {Alignment::BottomRight, {300, 480, 100, 50}},
  };
  auto& group = MakeList<VerticalLayoutGroup>({50, 60});
  group.spacing = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    group.childAlignment = c.alignment;
    Frame();
    EXPECT_EQ(BoxIn(*rows[0]), c.first);
    EXPECT_EQ(BoxIn(*rows[1]).y, c.first.y + 60);
  }
}

TEST_F(LayoutGroupTest, ControlledSizesComeFromLayoutElements) {
  auto& group = MakeList<HorizontalLayoutGroup>({50, 50, 50});
  group.childControlWidth = true;
  group.childControlHeight = true;
  group.spacing = 10;
  auto& first = rows[0]->gameObject().AddComponent<LayoutElement>();
  first.preferredWidth = 120;
  first.preferredHeight = 80;
  auto& second = rows[1]->gameObject().AddComponent<LayoutElement>();
  second.minWidth = 90;
  second.preferredWidth = 40;  // below its minimum: the minimum wins
  second.minHeight = 700;      // taller than the group: the minimum still wins
  Frame();
  // Each x is the previous one plus width and spacing: 120 + 10 = 130, then 130 + 90 + 10 = 230.
  EXPECT_EQ(Boxes(), (std::vector<Box>{{0, 0, 120, 80}, {130, 0, 90, 700}, {230, 0, 0, 0}}))
      << "a row with no layout element asks for nothing";

  group.childForceExpandWidth = true;
  group.childForceExpandHeight = true;
  Frame();
  // 400 - 20 spacing - 210 asked = 170 spare, 56.67 extra for each.
  const auto boxes = Boxes();
  EXPECT_NEAR(boxes[0].w, 120 + 170.0f / 3, 1e-3f);
  // The last right edge meets the group's edge, so the shares use up the whole width.
  EXPECT_NEAR(boxes[2].x + boxes[2].w, 400, 1e-3f);
  EXPECT_EQ(boxes[0].h, 600);
  EXPECT_EQ(boxes[1].h, 700);
}

TEST_F(LayoutGroupTest, NestedListReportsItsSizeAndMinimumWidthToItsParent) {
  // An outer column sizes its child list by the list's layout element, as the upgrade panel does.
  auto& outer = MakeList<VerticalLayoutGroup>({});
  outer.childControlWidth = true;
  outer.childControlHeight = true;
  RectTransform& inner = AddRect("inner", list->transform(), {0, 0}, {10, 10});
  auto& innerGroup = inner.gameObject().AddComponent<VerticalLayoutGroup>();
  innerGroup.padding = {0, 0, 5, 5};
  innerGroup.spacing = 4;
  inner.gameObject().AddComponent<LayoutElement>().minWidth = 944;
  AddRect("a", inner.transform(), {0, 0}, {300, 100});
  AddRect("b", inner.transform(), {0, 0}, {200, 120});
  Frame();
  // The element sets just a minimum width, which wins although the list is 400 wide. The height
  // comes from the inner group: 5 + 100 + 4 + 120 + 5 = 234.
  EXPECT_EQ(BoxIn(inner), (Box{0, 0, 944, 5 + 100 + 4 + 120 + 5}));
}

}  // namespace
}  // namespace platform
