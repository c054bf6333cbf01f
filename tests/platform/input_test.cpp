/*
 * Checks how pointer events become button, position and touch state frame by frame. Events handed
 * in between frames wait until Engine::Step applies them in order; the getters then describe that
 * frame until the next step. Down and up are edges, true for the frame in which they happened,
 * while held is the state after the frame's last event. Listeners are the exception to the batch:
 * they see the state as it was at their own event.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/log.h"

namespace platform {
namespace {

struct ButtonState {
  bool held, down, up;
  bool operator==(const ButtonState&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, which would
// otherwise show raw bytes.
void PrintTo(const ButtonState& s, std::ostream* os) {
  *os << "{held " << s.held << ", down " << s.down << ", up " << s.up << "}";
}

class InputTest : public ::testing::Test {
 protected:
  // Must stay above input, whose initializer asks this engine for it: members are initialised in
  // order of declaration.
  Engine engine;
  Input& input = engine.Get<Input>();
  void Frame() { engine.Step(1.0 / 60.0); }
  ButtonState State() const {
    return {input.GetMouseButton(0), input.GetMouseButtonDown(0), input.GetMouseButtonUp(0)};
  }
};

struct ButtonCase {
  std::string name;
  std::vector<std::string> frames;  // per frame: 'd' down, 'u' up, in order
  std::vector<ButtonState> expected;
};

TEST(InputButtonTest, EdgesLastExactlyOneFrame) {
  // "du" ends released, so held is false while both edges are true; "ud" after a press ends
  // pressed, again with both edges. A case needs as many expected states as frames, since both are
  // read by the same index.
  const std::vector<ButtonCase> cases = {
      {"press then hold", {"d", ""}, {{true, true, false}, {true, false, false}}},
      {"press and release in one frame", {"du", ""}, {{false, true, true}, {false, false, false}}},
      {"release and press again in one frame",
       {"d", "ud", ""},
       {{true, true, false}, {true, true, true}, {true, false, false}}},
      {"release one frame later",
       {"d", "u", ""},
       {{true, true, false}, {false, false, true}, {false, false, false}}},
      {"release without a press is ignored", {"u"}, {{false, false, false}}},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine per case, because some cases end with the button still held and the next one
    // would start from that.
    Engine fresh;
    Input& in = fresh.Get<Input>();
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      for (char e : c.frames[f]) {
        if (e == 'd') in.PointerDown({10.0f, 20.0f});
        if (e == 'u') in.PointerUp({10.0f, 20.0f});
      }
      fresh.Step(1.0 / 60.0);
      const ButtonState got{in.GetMouseButton(0), in.GetMouseButtonDown(0), in.GetMouseButtonUp(0)};
      EXPECT_EQ(got, c.expected[f]) << "frame " << f;
    }
  }
}

TEST_F(InputTest, EventsWaitForTheNextFrame) {
  input.PointerDown({5.0f, 6.0f});
  EXPECT_FALSE(input.GetMouseButton(0));
  Frame();
  EXPECT_EQ(State(), (ButtonState{true, true, false}));
  EXPECT_EQ(input.mousePosition(), Vec2(5.0f, 6.0f));
  EXPECT_FALSE(input.GetMouseButton(1)) << "only the primary pointer exists";
}

TEST_F(InputTest, PositionAndTouchCountFollowTheLastEvent) {
  input.PointerDown({100.0f, 200.0f});
  Frame();
  EXPECT_EQ(input.touchCount(), 1);
  input.PointerMove({110.0f, 190.0f}, 2);
  Frame();
  EXPECT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.mousePosition(), Vec2(110.0f, 190.0f));
  input.PointerMove({120.0f, 180.0f});
  Frame();
  EXPECT_EQ(input.touchCount(), 2) << "a move without a count keeps the fingers";
  input.PointerMove({130.0f, 170.0f}, 1);
  Frame();
  EXPECT_EQ(input.touchCount(), 1);
  EXPECT_TRUE(input.GetMouseButton(0)) << "lifting the second finger keeps the drag";
  input.PointerUp({130.0f, 170.0f});
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, PositionThatIsNotANumberIsRefused) {
  Log::Clear();
  // One bad coordinate refuses the whole event: the press is lost too, not just the position.
  input.PointerDown({std::nanf(""), 1.0f});
  Frame();
  EXPECT_FALSE(input.GetMouseButton(0));
  ASSERT_FALSE(Log::Lines().empty());
  EXPECT_NE(Log::Lines().back().find("not a number"), std::string::npos);
}

TEST_F(InputTest, ListenersSeeEachEventWithTheStateAlreadyApplied) {
  std::vector<std::string> seen;
  input.AddPointerListener([&](const PointerEvent& e) {
    // Records type, held and touches at the moment of the call. The press reports held as 1
    // although the same frame ends released, so a listener has to be called between events and not
    // after the batch.
    seen.push_back(std::to_string(static_cast<int>(e.type)) + ":" +
                   std::to_string(input.GetMouseButton(0)) + ":" + std::to_string(e.touches));
  });
  input.PointerDown({1.0f, 1.0f});
  input.PointerUp({1.0f, 1.0f});
  input.PointerUp({1.0f, 1.0f});  // stray: not reported
  Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"0:1:1", "2:0:0"}));
}

}  // namespace
}  // namespace platform
