#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "content/market_level.h"
#include "core/ui_money.h"
#include "persistence/stored_keys.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/label_letters.h"

namespace market {
namespace {

// Screen pixels from the left of the first and last letter of an overlay label.
struct Reach {
  float left = std::numeric_limits<float>::max();
  float right = std::numeric_limits<float>::lowest();
};

Reach LettersOf(platform::Text& label) {
  Reach reach;
  for (const platform::Vec3 corner : testing::LetterCorners(label)) {
    reach.left = std::min(reach.left, corner.x);
    reach.right = std::max(reach.right, corner.x);
  }
  return reach;
}

// The balance's digits stay in the counter's pill, clear of its coin, however rich the player: a
// fresh player, the millions of a long session and the largest balance the store holds.
TEST(MoneyCounterFitTest, TheBalanceKeepsClearOfTheCoin) {
  const std::int32_t balances[] = {
      0, 999, 99999, 999999, 1234567, 9999999, 99999999, std::numeric_limits<std::int32_t>::max()};
  struct Screen {
    int width, height;
  };
  for (const Screen s : {Screen{360, 800}, Screen{1920, 1080}})
    for (const std::int32_t balance : balances) {
      SCOPED_TRACE(::testing::Message() << balance << " at " << s.width << "x" << s.height);
      platform::Engine engine;
      platform::Screen::SetSize(s.width, s.height);
      platform::Prefs::SetInt(keys::kMoney, balance);
      BuildMarketLevel(engine);
      engine.Step(1.0 / 60.0);
      UIMoney& counter = *UIMoney::Instance;
      ASSERT_TRUE(counter.txt);
      ASSERT_EQ(counter.txt->text(), std::to_string(balance));
      const auto pill = platform::RectTransform::Of(counter.gameObject()).GetWorldCorners();
      platform::GameObject* coin = nullptr;
      for (int i = 0; i < counter.transform().childCount(); ++i)
        if (counter.transform().GetChild(i).gameObject().name == "Coin")
          coin = &counter.transform().GetChild(i).gameObject();
      ASSERT_NE(coin, nullptr);
      const float coinRight = platform::RectTransform::Of(*coin).GetWorldCorners()[2].x;
      const Reach digits = LettersOf(*counter.txt);
      // A little room beside the coin, and off the pill's rounded end.
      const float pillWidth = pill[2].x - pill[0].x;
      EXPECT_GT(digits.left, coinRight + 0.02f * pillWidth) << "touching the coin";
      EXPECT_LT(digits.right, pill[2].x - 0.04f * pillWidth) << "out of the pill";
    }
  platform::Screen::SetSize(1080, 1920);
}

}  // namespace
}  // namespace market
