/*
 * Checks the contrast ratio between two colours against a table of known figures, then the colour
 * found behind a label at a given pixel. The backdrop tests share a label made by the fixture, put
 * images before or after it in sibling order, step a frame and ask for the backdrop. The answer is
 * empty when nothing opaque lies behind the label there.
 */
#include "platform/ui/contrast.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sprite_shapes.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform {
namespace {

TEST(ContrastRatioTest, MatchesTheGuidelinesFigures) {
  struct Case {
    std::string name;
    Color a, b;
    float ratio;
  };
  const float grey = 0x76 / 255.0f;  // #767676, the lightest grey readable on white
  const Case cases[] = {
      {"black on white", Color(0, 0, 0, 1), Color(1), 21.0f},
      {"either way round", Color(1), Color(0, 0, 0, 1), 21.0f},
      {"same colour", Color(0.3f, 0.6f, 0.2f, 1), Color(0.3f, 0.6f, 0.2f, 1), 1.0f},
      {"#767676 on white", Color(grey, grey, grey, 1), Color(1), 4.54f},
      {"alpha plays no part", Color(0, 0, 0, 0.1f), Color(1), 21.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01f);
  }
  // Tests the computed ratio itself, since the 4.54 in the table is rounded and matched within
  // 0.01.
  EXPECT_GE(ContrastRatio(Color(grey, grey, grey, 1), Color(1)), kReadableContrast);
}

class BackdropTest : public testing::UiWorld {
 protected:
  Image& AddImage(const std::string& name, Transform& parent, Vec2 centre, Vec2 size, Color color) {
    Image& image = AddRect(name, parent, centre, size).gameObject().AddComponent<Image>();
    image.color = color;
    return image;
  }
  // Made before a test adds its images, so it starts as the earliest sibling and must be moved
  // last to be drawn over them.
  Text& label = AddRect("label", root, {0, 0}, {100, 40}).gameObject().AddComponent<Text>();
};

TEST_F(BackdropTest, BlendsWhatIsDrawnBeforeTheLabelAndOnlyThat) {
  // Nothing under the label: the world shows through.
  EXPECT_FALSE(BackdropAt(canvasObject, label, Pixel({0, 0})));

  Image& panel = AddImage("panel", root, {0, 0}, {400, 400}, Color(0.2f, 0.4f, 0.6f, 1));
  label.transform().SetAsLastSibling();
  Frame();
  ASSERT_TRUE(BackdropAt(canvasObject, label, Pixel({0, 0})));
  EXPECT_NEAR(BackdropAt(canvasObject, label, Pixel({0, 0}))->b, 0.6f, 1e-4f);
  EXPECT_FALSE(BackdropAt(canvasObject, label, Pixel({300, 0}))) << "outside the panel";

  // Half-transparent white over the panel blends; an image drawn after the label does not count.
  Image& veil = AddImage("veil", panel.transform(), {0, 0}, {100, 100}, Color(1, 1, 1, 0.5f));
  label.transform().SetAsLastSibling();
  AddImage("badge", root, {0, 0}, {50, 50}, Color(0, 0, 0, 1));
  Frame();
  auto blended = BackdropAt(canvasObject, label, Pixel({0, 0}));
  ASSERT_TRUE(blended);
  // Half white over the panel: red is 0.5 * 1 + 0.5 * 0.2 = 0.6 and blue 0.5 * 1 + 0.5 * 0.6 =
  // 0.8. The opaque black badge would have turned both to 0.
  EXPECT_NEAR(blended->r, 0.6f, 1e-4f);
  EXPECT_NEAR(blended->b, 0.8f, 1e-4f);

  // A see-through panel lets the world tint the label's backdrop: no known colour.
  panel.color.a = 0.5f;
  veil.color.a = 0.0f;
  EXPECT_FALSE(BackdropAt(canvasObject, label, Pixel({0, 0})));
}

TEST_F(BackdropTest, ColourBakedIntoTheSpriteCounts) {
  Image& pill = AddImage("pill", root, {0, 0}, {400, 120}, Color(1));
  pill.sprite = MakeRoundedRectSprite("pill", 128, 128, 40, Color(0.1f, 0.1f, 0.3f, 1));
  label.transform().SetAsLastSibling();
  Frame();
  auto back = BackdropAt(canvasObject, label, Pixel({0, 0}));
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->b, 0.3f, 0.01f);
  // The pill reaches 200 by 60 from its centre, so this point is inside the rect but in the part
  // the sprite leaves clear.
  EXPECT_FALSE(BackdropAt(canvasObject, label, Pixel({199, 59}))) << "the rounded-off corner";
}

}  // namespace
}  // namespace platform
