/*
 * Feeds pointer input into the engine and checks which button or pointer area reacts to it. Input
 * is handed over first and takes effect when a frame runs, so each test acts, steps a frame and
 * then looks at the result. Buttons made through the fixture append their name to one shared list,
 * which shows both who was clicked and in what order. The cases cover stacking, blocking groups,
 * dead buttons, and presses that end elsewhere.
 */
#include "platform/ui/event_system.h"

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_area.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform {
namespace {

class EventSystemTest : public testing::UiWorld {
 protected:
  // The listener copies the name because the reference passed in may be gone by the time of a
  // click; the fixture itself outlives its scene objects' clicks.
  Button& AddButton(const std::string& name, Transform& parent, Vec2 centre, Vec2 size) {
    Button& b = AddRect(name, parent, centre, size).gameObject().AddComponent<Button>();
    b.onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  void Tap(Vec2 fromCentre) { PressAndRelease(fromCentre, fromCentre); }
  // Press and release fall in separate frames, as with a real finger. The move comes before the
  // release so that the pointer is already at the release point when it lifts.
  void PressAndRelease(Vec2 press, Vec2 release) {
    input.PointerDown(Pixel(press));
    Frame();
    input.PointerMove(Pixel(release));
    input.PointerUp(Pixel(release));
    Frame();
  }

  Input& input = engine.Get<Input>();
  EventSystem& events = engine.Get<EventSystem>();
  std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, CoverOverAButtonDecidesWhetherTheTapGetsThrough) {
  struct Case {
    std::string name;
    bool coverActive, coverBlocks, coverImageTakesPointer;
    bool clicked;
  };
  const std::vector<Case> cases = {
      {"no cover", false, true, true, true},
      {"blocking cover", true, true, true, false},
      {"cover whose group lets the pointer through", true, false, true, true},
      {"cover whose image is no raycast target", true, true, false, true},
  };
  AddButton("buy", root, {0, 0}, {200, 100});
  // Covers the whole reference screen and is added after the button, so it is on top of the tapped
  // point whenever it is active.
  RectTransform& cover = AddRect("cover", root, {0, 0}, {1080, 1920});
  auto& group = cover.gameObject().AddComponent<CanvasGroup>();
  auto& dim = cover.gameObject().AddComponent<Image>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list and the objects carry over from case to case, so the clicks are emptied and every
    // switch is set anew.
    clicks.clear();
    cover.gameObject().SetActive(c.coverActive);
    group.blocksRaycasts = c.coverBlocks;
    dim.raycastTarget = c.coverImageTakesPointer;
    Tap({10, 10});
    EXPECT_EQ(clicks.size(), c.clicked ? 1u : 0u);
    EXPECT_TRUE(events.IsPointerOverUI()) << "over the button or the cover";
  }
}

TEST_F(EventSystemTest, NonInteractableButtonsSwallowTapsWithoutClicking) {
  struct Case {
    std::string name;
    bool buttonInteractable, groupInteractable, buttonActive;
    bool clicked, overUI;
  };
  const std::vector<Case> cases = {
      {"interactable", true, true, true, true, true},
      {"button switched off", false, true, true, false, true},
      {"group above switched off", true, false, true, false, true},
      {"button hidden", true, true, false, false, false},
  };
  RectTransform& panel = AddRect("panel", root, {0, 0}, {600, 600});
  auto& group = panel.gameObject().AddComponent<CanvasGroup>();
  Button& buy = AddButton("buy", panel.transform(), {0, 0}, {200, 100});
  // A second button underneath shows that a dead button still stops the pointer.
  AddButton("under", root, {0, 0}, {400, 400}).transform().SetAsFirstSibling();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks.clear();
    buy.interactable = c.buttonInteractable;
    group.interactable = c.groupInteractable;
    buy.gameObject().SetActive(c.buttonActive);
    Tap({0, 0});
    // While the upper button is active it takes the tap, clicking or swallowing it. Once hidden,
    // the tap falls through to the one below, so overUI here means over the upper button.
    const std::vector<std::string> expected =
        c.clicked ? std::vector<std::string>{"buy"}
                  : (c.overUI ? std::vector<std::string>{} : std::vector<std::string>{"under"});
    EXPECT_EQ(clicks, expected);
  }
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameButton) {
  AddButton("left", root, {-200, 0}, {200, 100});
  AddButton("right", root, {200, 0}, {200, 100});
  PressAndRelease({-200, 0}, {200, 0});
  // This press lands on empty canvas, as the buttons reach just 50 up from the centre line; the
  // release alone must not click.
  PressAndRelease({0, 400}, {200, 0});
  EXPECT_TRUE(clicks.empty());
  PressAndRelease({-250, 10}, {-150, -10});  // a wobble inside the button still clicks
  EXPECT_EQ(clicks, (std::vector<std::string>{"left"}));
}

TEST_F(EventSystemTest, PressAndReleaseInOneFrameClicksOnce) {
  AddButton("buy", root, {0, 0}, {200, 100});
  input.PointerDown(Pixel({0, 0}));
  input.PointerUp(Pixel({0, 0}));
  Frame();
  // A further frame without input shows that the click is not delivered a second time.
  Frame();
  EXPECT_EQ(clicks, (std::vector<std::string>{"buy"}));
}

TEST_F(EventSystemTest, LaterSiblingsAndHigherCanvasesAreOnTop) {
  AddButton("first", root, {0, 0}, {200, 200});
  // Overlaps the first button from x = -50 to 100, so the tap at the centre is inside both and the
  // order alone decides.
  Button& second = AddButton("second", root, {50, 0}, {200, 200});
  Tap({0, 0});
  second.transform().SetAsFirstSibling();
  Tap({0, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"second", "first"}));

  // A canvas created earlier but sorted higher covers this one.
  clicks.clear();
  GameObject& overlay = engine.scene().Create("Overlay");
  overlay.AddComponent<Canvas>().sortingOrder = 1;
  // Puts the overlay ahead of the other canvas in sibling order, so its win can come from the
  // sorting order alone.
  overlay.transform().SetAsFirstSibling();
  AddButton("overlay", overlay.transform(), {0, 0}, {100, 100});
  Tap({0, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"overlay"}));
}

TEST_F(EventSystemTest, GraphicInsideAButtonTapsTheButton) {
  Button& buy = AddButton("buy", root, {0, 0}, {200, 100});
  // The icon spans x = 110 to 190 while the button ends at 100. The tap misses the button's own
  // rect and reaches it through its child.
  AddRect("icon", buy.transform(), {150, 0}, {80, 80}).gameObject().AddComponent<Image>();
  Tap({150, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"buy"}));
}

TEST_F(EventSystemTest, ButtonMayDestroyItselfWhileClicking) {
  Button& buy = AddButton("buy", root, {0, 0}, {200, 100});
  // Destroys the button from inside its own click event, so the event must survive losing its
  // owner partway through. The weak reference then reads as empty.
  buy.onClick.AddListener([&] { engine.scene().DestroyImmediate(buy.gameObject()); });
  Ref<Button> ref(buy);
  Tap({0, 0});
  EXPECT_FALSE(ref);
  EXPECT_EQ(clicks, (std::vector<std::string>{"buy"}));
}

TEST_F(EventSystemTest, TouchAreaBelowButtonsGetsOnlyTheOtherPresses) {
  RectTransform& area = AddRect("stick area", root, {0, 0}, {1080, 1920});
  auto& touch = area.gameObject().AddComponent<PointerArea>();
  std::vector<std::string> seen;
  touch.onPointerDown.AddListener([&] { seen.push_back("down"); });
  touch.onPointerUp.AddListener([&] { seen.push_back("up"); });
  AddButton("close", root, {400, 800}, {100, 100});

  PressAndRelease({400, 800}, {400, 800});
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(clicks, (std::vector<std::string>{"close"}));

  // The release belongs to the area that took the press, wherever the finger lifts.
  PressAndRelease({0, -300}, {400, 800});
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
  // Still the single click from the first tap: releasing over the close button is no click, since
  // the press began on the area.
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, PointerOverUIFollowsThePointer) {
  AddButton("buy", root, {0, 0}, {200, 100});
  input.PointerMove(Pixel({0, 0}));
  Frame();
  EXPECT_TRUE(events.IsPointerOverUI());
  input.PointerMove(Pixel({0, 300}));
  Frame();
  EXPECT_FALSE(events.IsPointerOverUI());
  // A raycast answers for the point it is given, not for the pointer, which has moved away by now.
  EXPECT_EQ(events.Raycast(Pixel({0, 0})), &root.GetChild(0).gameObject());
}

}  // namespace
}  // namespace platform
