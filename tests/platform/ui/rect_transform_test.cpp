/*
 * Checks how rects are placed from anchors, pivot, size and anchored position, and how the root
 * canvas maps its units onto screens of different shapes. A rect's answers depend on its parents,
 * and several are kept between questions, so many tests ask once, change something further up and
 * ask again. Changes to rects show at once, while a new screen size reaches the canvas when the
 * engine steps. Expected values are in pixels where world positions or corners are read, and in
 * overlay units where local ones are.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/prefab.h"
#include "platform/screen.h"
#include "platform/ui/canvas.h"

namespace platform {
namespace {

constexpr float kEps = 1e-3f;

// The label is added to the failure message, since a mismatch would otherwise point into this
// helper and not at the check that failed.
void ExpectNear(Vec2 got, Vec2 want, const std::string& what = "") {
  EXPECT_NEAR(got.x, want.x, kEps) << what;
  EXPECT_NEAR(got.y, want.y, kEps) << what;
}

// A canvas on the engine's own 1080 x 1920 screen (one overlay unit per pixel), and a helper to
// hang rects under it.
class UiFixture : public ::testing::Test {
 protected:
  // The anchored position is set last, when the anchors, pivot and size it is measured against
  // have their final values.
  RectTransform& AddRect(const std::string& name, Transform& parent, Vec2 anchorMin, Vec2 anchorMax,
                         Vec2 pivot, Vec2 size, Vec2 anchored) {
    GameObject& go = engine.scene().Create(name, &parent);
    RectTransform& rt = RectTransform::Of(go);
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(anchored);
    return rt;
  }

  // Members are built in the order they are declared, and each of these uses one above it, so the
  // order must stay.
  Engine engine;
  GameObject& canvasObject = engine.scene().Create("Canvas");
  Canvas& canvas = canvasObject.AddComponent<Canvas>();
  Transform& root = canvasObject.transform();
};

struct ScreenCase {
  int width, height;
  float pixelsPerUnit;
};

TEST(CanvasScaleTest, TheReferenceFitsOnEveryScreen) {
  // The scale is the smaller of width and height over the reference, which is turned to 1920 x
  // 1080 for landscape. For 915 x 412 the ratios are 0.477 and 0.381, so the height decides; for
  // 820 x 1180 they are 0.759 and 0.615, so again the height.
  const std::vector<ScreenCase> screens = {
      {1080, 1920, 1.0f},              // the reference
      {540, 960, 0.5f},                // 9:16, the same shape smaller
      {1920, 1080, 1.0f},              // landscape: the reference turned
      {915, 412, 412.0f / 1080.0f},    // a phone on its side
      {2560, 1080, 1.0f},              // 21:9 matches the height
      {820, 1180, 1180.0f / 1920.0f},  // a tablet, wider than 9:16
      {412, 915, 412.0f / 1080.0f},    // a tall phone matches the width
      {360, 800, 360.0f / 1080.0f},
      {1440, 3200, 1440.0f / 1080.0f},
  };
  for (const ScreenCase& s : screens) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    // A new engine for each screen, with the size set before the canvas exists, keeps one case
    // from leaning on the fit of the last.
    Engine engine;
    Screen::SetSize(s.width, s.height);
    GameObject& canvasObject = engine.scene().Create("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    GameObject& item = engine.scene().Create("item", &canvasObject.transform());
    RectTransform::Of(item).SetAnchoredPosition({100.0f, -200.0f});
    engine.Step(1.0 / 60.0);

    const float pixelsPerUnit = s.pixelsPerUnit;
    const Vec2 centre(s.width * 0.5f, s.height * 0.5f);
    EXPECT_NEAR(Canvas::ScaleFactor(), pixelsPerUnit, 1e-6f);
    // A drag of 50 pixels from the centre, in overlay units, and back.
    ExpectNear(Canvas::ScreenToOverlay(centre + Vec2(50.0f, 0.0f)), {50.0f / pixelsPerUnit, 0.0f});
    ExpectNear(Canvas::OverlayToScreen({100.0f, -200.0f}),
               centre + Vec2(100, -200) * pixelsPerUnit);
    // The root spans the screen in units, never less than the (turned) reference either way.
    const Vec2 units = canvas.rectTransform().rect().size();
    ExpectNear(units, Vec2(s.width, s.height) / pixelsPerUnit);
    const bool landscape = s.width > s.height;
    // Taking the smaller ratio guarantees this. A 412 x 915 phone has a factor of 0.381, which
    // makes its canvas 1080 units wide and about 2398 high, more than the reference 1920.
    EXPECT_GE(units.x, (landscape ? 1920.0f : 1080.0f) - 1e-3f);
    EXPECT_GE(units.y, (landscape ? 1080.0f : 1920.0f) - 1e-3f);
    // World positions of overlay objects are pixels.
    ExpectNear(Vec2(item.transform().position()), centre + Vec2(100, -200) * pixelsPerUnit);
  }
}

// The root canvas is fitted again only when something it depends on changed; whatever moved it
// in between, the next frame puts it back over the screen.
TEST_F(UiFixture, TheRootCanvasIsPutBackOverTheScreenEachFrame) {
  struct Case {
    std::string name;
    // Receives both the transform and the rect of the root canvas; each case disturbs one property
    // of one of them.
    std::function<void(Transform& root, RectTransform& rect)> change;
  };
  const std::vector<Case> cases = {
      {"moved",
       [](auto& root, auto&) {
         root.SetLocalPosition({10, 20, 30});
       }},
      {"turned",
       [](auto& root, auto&) {
         root.SetLocalRotation(EulerDegrees({0, 0, 90}));
       }},
      {"scaled",
       [](auto& root, auto&) {
         root.SetLocalScale({2, 2, 2});
       }},
      {"resized",
       [](auto&, auto& rect) {
         rect.SetSizeDelta({10, 10});
       }},
      {"anchored elsewhere",
       [](auto&, auto& rect) {
         rect.SetAnchors({1, 1}, {1, 1});
       }},
  };
  RectTransform& rect = canvas.rectTransform();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Settles the canvas first, so that the disturbance below is the one thing left for the next
    // step to notice.
    engine.Step(1.0 / 60.0);
    c.change(root, rect);
    engine.Step(1.0 / 60.0);
    ExpectNear(Vec2(root.position()), {540, 960}, "centre");
    // Compared bit for bit: the fit must restore the exact identity, not a value that is merely
    // close and could drift over many frames.
    EXPECT_TRUE(SameBits(root.localRotation(), kIdentityRotation));
    EXPECT_TRUE(SameBits(root.localScale(), Vec3(1.0f)));
    ExpectNear(rect.rect().size(), {1080, 1920}, "size");
    ExpectNear(rect.anchorMin(), {0, 0}, "anchors");
  }
  Screen::SetSize(540, 960);
  engine.Step(1.0 / 60.0);
  ExpectNear(Vec2(root.position()), {270, 480}, "after the screen changed");
  // 540 / 1080 = 0.5 across and up, while depth keeps a scale of 1.
  EXPECT_TRUE(SameBits(root.localScale(), Vec3(0.5f, 0.5f, 1.0f)));
}

TEST_F(UiFixture, AnchorsAndPivotPlaceTheRectInItsParent) {
  struct Case {
    std::string name;
    // Along each axis the size is the parent's size times the distance between the anchors, plus
    // sizeDelta. With both anchors at one point, sizeDelta is the size itself; when stretched, it
    // is the difference from the parent.
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Vec2 bottomLeft, size;  // expected, in pixels on a 1080 x 1920 screen
  };
  // For the top right corner, the pivot lands at (1080 - 10, 1920 - 20) = (1070, 1900), and taking
  // off 200 x 100 gives (870, 1800). The stretched case is 1080 - 40 = 1040 wide and 1920 - 40 =
  // 1880 high, which leaves 20 on every side.
  const std::vector<Case> cases = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {200, 100},
       {0, 0},
       {440, 910},
       {200, 100}},
      {"top right corner, pivot in the corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {200, 100},
       {-10, -20},
       {870, 1800},
       {200, 100}},
      {"bottom left, pivot centred",
       {0, 0},
       {0, 0},
       {0.5f, 0.5f},
       {100, 100},
       {50, 50},
       {0, 0},
       {100, 100}},
      {"stretched with a margin",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {-40, -40},
       {0, 0},
       {20, 20},
       {1040, 1880}},
      {"stretched along the bottom edge",
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 300},
       {0, 10},
       {0, 10},
       {1080, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& rt =
        AddRect(c.name, root, c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchored);
    // No step is needed before reading: a rect answers for its current settings as soon as they
    // are made.
    const auto corners = rt.GetWorldCorners();
    ExpectNear(Vec2(corners[0]), c.bottomLeft, "bottom left");
    ExpectNear(Vec2(corners[2]), c.bottomLeft + c.size, "top right");
    ExpectNear(rt.rect().size(), c.size, "size");
    ExpectNear(rt.anchoredPosition(), c.anchored, "anchored position reads back");
  }
}

TEST_F(UiFixture, LocalPositionIsTheTruthOfTheAnchoredPosition) {
  RectTransform& rt = AddRect("top", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {300, 100}, {0, -50});
  // Anchor reference is the top centre of the 1920-unit-high canvas.
  EXPECT_NEAR(rt.transform().localPosition().y, 960.0f - 50.0f, kEps);
  // A tween of the local height moves the anchored position with it.
  rt.transform().SetLocalPosition({0.0f, 960.0f - 150.0f, 5.0f});
  // The local height of 810 is 150 below the anchor point at 960, so the anchored position is
  // worked out from the local one and not stored apart from it.
  ExpectNear(rt.anchoredPosition(), {0, -150});
  rt.SetAnchoredPosition({20, -60});
  EXPECT_NEAR(rt.transform().localPosition().z, 5.0f, kEps) << "depth is left alone";
}

TEST_F(UiFixture, ParentResizeKeepsAnchoredPositionsOfItsChildren) {
  RectTransform& panel =
      AddRect("panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0});
  RectTransform& corner =
      AddRect("corner", panel.transform(), {1, 1}, {1, 1}, {1, 1}, {50, 50}, {-5, -5});
  RectTransform& fill =
      AddRect("fill", panel.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  panel.SetSizeDelta({600, 200});
  ExpectNear(corner.anchoredPosition(), {-5, -5});
  // The panel's top right corner is now half of 600 x 200 from its centre, at (300, 100), and the
  // offset of -5 is applied to that. Before the change the child sat at (195, 195).
  ExpectNear(Vec2(corner.transform().localPosition()), {300 - 5, 100 - 5});
  ExpectNear(fill.rect().size(), {600, 200});

  // A screen turned to landscape: the canvas widens, top-right things follow the corner.
  RectTransform& badge = AddRect("badge", root, {1, 1}, {1, 1}, {1, 1}, {100, 100}, {-10, -10});
  // The size alone leaves the canvas as it was; the step below fits it again, and the badge's
  // corner follows. The factor is 1 in both orientations, so units and pixels agree.
  Screen::SetSize(1920, 1080);
  engine.Step(1.0 / 60.0);
  ExpectNear(Vec2(badge.GetWorldCorners()[2]), {1920 - 10, 1080 - 10});
}

// Rects are kept between questions; a stretched grandchild asked before a change above it must
// see the change.
TEST_F(UiFixture, KeptRectsFollowChangesAboveThem) {
  struct Case {
    std::string name;
    std::function<void(RectTransform& panel, RectTransform& fill, RectTransform& wide)> change;
    Vec2 innerSize;
  };
  // The inner rect is 20 smaller than the fill on both axes. A fill stretched only across has no
  // height of its own, so the inner height is 0 - 20 = -20; a size may be negative. When the panel
  // loses its rect, the fill has nothing to stretch over and both sides become -20.
  const std::vector<Case> cases = {
      {"nothing changes", [](auto&, auto&, auto&) {}, {380, 180}},
      {"panel resized",
       [](auto& panel, auto&, auto&) {
         panel.SetSizeDelta({100, 100});
       },
       {80, 80}},
      {"fill stretched only across",
       [](auto&, auto& fill, auto&) {
         fill.SetAnchors({0, 0.5f}, {1, 0.5f});
       },
       {380, -20}},
      {"fill moved to a wider panel",
       [](auto&, auto& fill, auto& wide) { fill.transform().SetParent(&wide.transform(), false); },
       {780, 180}},
      {"panel loses its rect",
       [](auto& panel, auto&, auto&) { panel.gameObject().scene().DestroyImmediate(panel); },
       {-20, -20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& panel =
        AddRect("panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {0, 0});
    RectTransform& wide =
        AddRect("wide", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 200}, {0, 0});
    RectTransform& fill =
        AddRect("fill", panel.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform& inner =
        AddRect("inner", fill.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0});
    // This question also makes the rects above the inner one be worked out and kept; without it
    // the change would not meet an older answer.
    ExpectNear(inner.rect().size(), {380, 180}, "before");
    c.change(panel, fill, wide);
    ExpectNear(inner.rect().size(), c.innerSize, "after");
  }
}

// The anchor reference is kept from frame to frame; each change it depends on must move the
// local position by the same amount, so the anchored position holds.
TEST_F(UiFixture, KeptAnchorReferenceFollowsEveryChangeItDependsOn) {
  struct Case {
    std::string name;
    std::function<void(RectTransform& panel, RectTransform& corner)> change;
    Vec2 local;
  };
  // The local position is the anchor point, measured from the panel's pivot, plus (-5, -5). At
  // first that point is (200, 100). Resizing makes it (300, 150), a pivot at the bottom left makes
  // it (400, 200), and own anchors at the bottom left make it (-200, -100). Without a parent rect
  // it is the origin.
  const std::vector<Case> cases = {
      {"nothing changes", [](auto&, auto&) {}, {195, 95}},
      {"panel resized",
       [](auto& panel, auto&) {
         panel.SetSizeDelta({600, 300});
       },
       {295, 145}},
      {"panel pivot moved",
       [](auto& panel, auto&) {
         panel.SetPivot({0, 0});
       },
       {395, 195}},
      {"own anchors moved",
       [](auto&, auto& corner) {
         corner.SetAnchors({0, 0}, {0, 0});
       },
       {-205, -105}},
      {"panel loses its rect",
       [](auto& panel, auto&) { panel.gameObject().scene().DestroyImmediate(panel); },
       {-5, -5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& panel =
        AddRect("panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {0, 0});
    RectTransform& corner =
        AddRect("corner", panel.transform(), {1, 1}, {1, 1}, {1, 1}, {50, 50}, {-5, -5});
    // Lets a frame store the anchor reference before the change, so the second step has to replace
    // a kept one.
    engine.Step(1.0 / 60.0);
    ExpectNear(Vec2(corner.transform().localPosition()), {195, 95}, "before");
    c.change(panel, corner);
    engine.Step(1.0 / 60.0);
    ExpectNear(Vec2(corner.transform().localPosition()), c.local, "after");
  }
}

TEST_F(UiFixture, TemplateAnchoredPositionHoldsUnderItsNewParent) {
  // The builder sets anchors and position without knowing the parent, so the numbers have to keep
  // their meaning when a copy is hung under a canvas of any size.
  Prefab label("label", [](GameObject& go) {
    RectTransform& rt = RectTransform::Of(go);
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetPivot({0, 1});
    rt.SetSizeDelta({200, 50});
    rt.SetAnchoredPosition({30, -40});
  });
  GameObject& copy = label.Instantiate(&root);
  RectTransform& rt = *copy.GetComponent<RectTransform>();
  ExpectNear(rt.anchoredPosition(), {30, -40});
  // With anchor and pivot both at the top left, the anchored position is the offset of the rect's
  // top left corner, which is corner 1.
  ExpectNear(Vec2(rt.GetWorldCorners()[1]), {30, 1920 - 40});
}

TEST_F(UiFixture, ReparentingKeepingWorldPositionStaysPut) {
  RectTransform& holder =
      AddRect("holder", root, {1, 0}, {1, 0}, {0.5f, 0.5f}, {10, 10}, {-300, 300});
  GameObject& mark = engine.scene().Create("mark");
  // Called for its effect alone: it gives the object a rect, so that anchors take part in the move
  // to the new parent.
  RectTransform::Of(mark);
  mark.transform().SetPosition({400.0f, 500.0f, 0.0f});
  mark.transform().SetParent(&holder.transform(), true);
  // The holder's centre is at (780, 300), so the local position had to change to keep the mark in
  // place. Stepping a frame checks that nothing puts it back by an older anchored position.
  engine.Step(1.0 / 60.0);
  ExpectNear(Vec2(mark.transform().position()), {400, 500});
}

TEST_F(UiFixture, ScreenPointHitsFollowScaleAndIgnoreCollapsedRects) {
  RectTransform& rt =
      AddRect("button", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0});
  // The rect reaches 100 across and 50 up from the centre at (540, 960), so this point is just
  // inside and the next just outside. At double scale the reach across is 200.
  EXPECT_TRUE(rt.ContainsScreenPoint({540 + 99, 960 + 49}));
  EXPECT_FALSE(rt.ContainsScreenPoint({540 + 101, 960}));
  rt.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  EXPECT_TRUE(rt.ContainsScreenPoint({540 + 199, 960}));
  // A rect scaled to nothing has no area, so even its own centre must miss.
  rt.transform().SetLocalScale({0.0f, 0.0f, 1.0f});
  EXPECT_FALSE(rt.ContainsScreenPoint({540, 960}));
}

}  // namespace
}  // namespace platform
