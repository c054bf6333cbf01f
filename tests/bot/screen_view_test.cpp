#include "bot/screen_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace market::bot {
namespace {

// Labels write money in more than one way; the bot reads them all as a player would.
TEST(ScreenViewTest, ReadsMoneyAsLabelsWriteIt) {
  struct Case {
    const char* text;
    int amount;
  };
  const std::vector<Case> cases = {
      {"1250", 1250}, {"$1,250", 1250},
      {"1.2K", 1200}, {"3M", 3000000},
      {"", 0},        {"<color=red>45</color>", 45},
      {"LV.3", 3},    {"150\nmore", 150},
      {"K", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadAmount(c.text), c.amount) << c.text;
}

TEST(ScreenViewTest, FirstLineWithoutStyling) {
  EXPECT_EQ(PlainFirstLine("<size=82%>ADVERTISING\n<alpha=#FF>+1.50 visitor/min"), "ADVERTISING");
  EXPECT_EQ(PlainFirstLine("PRICE"), "PRICE");
  EXPECT_EQ(PlainFirstLine(""), "");
}

}  // namespace
}  // namespace market::bot
