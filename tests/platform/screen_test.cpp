#include "platform/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/log.h"

namespace platform {
namespace {

// Each engine keeps its own size, so one game world (or test) resizing its screen never changes
// the screen another one starts with.
TEST(ScreenTest, EachEngineHasAScreenOfItsOwn) {
  Engine first;
  Screen::SetSize(640, 480);
  {
    Engine second;
    EXPECT_EQ(Screen::width(), Screen::kDefaultWidth) << "a new engine starts at the default";
    EXPECT_EQ(Screen::height(), Screen::kDefaultHeight);
    Screen::SetSize(300, 900);
    EXPECT_FLOAT_EQ(Screen::aspect(), 300.0f / 900.0f);
  }
  EXPECT_EQ(Screen::width(), 640) << "the first engine's screen is its own again";
  EXPECT_EQ(Screen::height(), 480);
}

TEST(ScreenTest, WithNoEngineRunningASizeIsLoggedAndIgnored) {
  ASSERT_FALSE(Engine::HasCurrent());
  Log::Clear();
  Screen::SetSize(640, 480);
  EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
  EXPECT_EQ(Screen::height(), Screen::kDefaultHeight);
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines()[0].find("no engine"), std::string::npos);
  Engine engine;
  EXPECT_EQ(Screen::width(), Screen::kDefaultWidth) << "nothing was kept for a later engine";
}

}  // namespace
}  // namespace platform
