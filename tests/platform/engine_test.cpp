#include "platform/engine.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// A system made on first use inside a phase registers its own hooks there: the running hook
// must survive the list growing under it (its captures are read after), and the new hooks run
// in the same phase of the same frame.
TEST(EngineTest, AHookThatAddsHooksKeepsRunningAndTheNewOnesRunThisFrame) {
  Engine engine;
  std::vector<int> ran;
  const int tag = 100;
  // Small enough to be kept inside the hook, not behind a pointer of its own.
  engine.OnPhase(FramePhase::Commit, [&engine, &ran, tag] {
    if (engine.time().frameCount() == 1) {
      // Enough to make any list reallocate.
      for (int i = 0; i < 40; ++i)
        engine.OnPhase(FramePhase::Commit, [&ran, i] { ran.push_back(i); });
    }
    ran.push_back(tag);
  });
  engine.Step(1.0 / 60.0);
  ASSERT_EQ(ran.size(), 41u);
  EXPECT_EQ(ran.front(), tag);
  EXPECT_EQ(ran.back(), 39);

  ran.clear();
  engine.Step(1.0 / 60.0);
  ASSERT_EQ(ran.size(), 41u);
  EXPECT_EQ(ran.front(), tag);
}

}  // namespace
}  // namespace platform
