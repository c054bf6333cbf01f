#include "app/lib/input_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace market {
namespace {

InputScript Parse(const std::string& text) {
  std::istringstream in(text);
  return ParseInputScript(in, "touch.jsonl");
}

TEST(InputScriptTest, ReadsEventsInTimeOrder) {
  const InputScript script = Parse(
      "{\"t\":1.5,\"type\":\"down\",\"x\":540,\"y\":700}\n"
      "\n"
      "  \r\n"
      "{\"t\":0.5,\"type\":\"move\",\"x\":1.25,\"y\":-3,\"touches\":2}\n"
      "{\"t\":1.5,\"type\":\"up\",\"x\":541,\"y\":701,\"touches\":0}\r\n");
  ASSERT_TRUE(script.ok()) << script.error;
  using T = platform::PointerEventType;
  constexpr int kUnknown = platform::PointerEvent::kTouchesUnknown;
  struct Expected {
    double t;
    T type;
    platform::Vec2 position;
    int touches;
  };
  const std::vector<Expected> expected = {
      {0.5, T::Move, {1.25f, -3.0f}, 2},
      {1.5, T::Down, {540.0f, 700.0f}, kUnknown},  // equal times keep their file order
      {1.5, T::Up, {541.0f, 701.0f}, 0},
  };
  ASSERT_EQ(script.events.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ScriptedPointerEvent& got = script.events[i];
    EXPECT_EQ(got.t, expected[i].t) << i;
    EXPECT_EQ(got.event.type, expected[i].type) << i;
    EXPECT_EQ(got.event.position, expected[i].position) << i;
    EXPECT_EQ(got.event.touches, expected[i].touches) << i;
  }
}

// Most lines are read without a JSON document; these are written the other ways JSON allows, and
// each must come out as the document would read it.
TEST(InputScriptTest, ReadsALineHoweverItIsWritten) {
  using T = platform::PointerEventType;
  constexpr int kUnknown = platform::PointerEvent::kTouchesUnknown;
  struct Case {
    std::string line;
    double t;
    T type;
    platform::Vec2 position;
    int touches;
  };
  const std::vector<Case> cases = {
      {" { \"t\" : 2 ,\t\"type\":\"up\", \"x\":3.5 ,\"y\": 4 }\r",
       2.0,
       T::Up,
       {3.5f, 4.0f},
       kUnknown},
      {"{\"y\":1E2,\"touches\":-0,\"x\":-2.5e-1,\"type\":\"move\",\"t\":0.25}",
       0.25,
       T::Move,
       {-0.25f, 100.0f},
       0},
      // An escaped name and keys the game does not know.
      {"{\"t\":1,\"type\":\"\\u0064own\",\"x\":1,\"y\":2}", 1.0, T::Down, {1.0f, 2.0f}, kUnknown},
      {"{\"t\":1,\"type\":\"up\",\"x\":1,\"y\":2,\"id\":[1,{\"a\":null}]}",
       1.0,
       T::Up,
       {1.0f, 2.0f},
       kUnknown},
      // A repeated key: the last one counts.
      {"{\"t\":1,\"type\":\"up\",\"x\":1,\"y\":2,\"x\":7}", 1.0, T::Up, {7.0f, 2.0f}, kUnknown},
      // Past 64 bits a whole number is read as a fraction.
      {"{\"t\":18446744073709551616,\"type\":\"up\",\"x\":1,\"y\":2}",
       18446744073709551616.0,
       T::Up,
       {1.0f, 2.0f},
       kUnknown},
  };
  for (const Case& c : cases) {
    const InputScript script = Parse(c.line + "\n");
    ASSERT_TRUE(script.ok()) << c.line << ": " << script.error;
    ASSERT_EQ(script.events.size(), 1u) << c.line;
    const ScriptedPointerEvent& got = script.events[0];
    EXPECT_EQ(got.t, c.t) << c.line;
    EXPECT_EQ(got.event.type, c.type) << c.line;
    EXPECT_EQ(got.event.position, c.position) << c.line;
    EXPECT_EQ(got.event.touches, c.touches) << c.line;
  }
  // -0 written as a whole number is a plain zero, as a fraction it keeps its sign.
  const InputScript zeros = Parse("{\"t\":0,\"type\":\"down\",\"x\":-0,\"y\":-0.0}\n");
  ASSERT_EQ(zeros.events.size(), 1u);
  EXPECT_FALSE(std::signbit(zeros.events[0].event.position.x));
  EXPECT_TRUE(std::signbit(zeros.events[0].event.position.y));
}

TEST(InputScriptTest, NamesTheBadLine) {
  const std::string good = "{\"t\":0,\"type\":\"down\",\"x\":1,\"y\":2}\n";
  struct Case {
    std::string line;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"{\"t\":1,", "not valid JSON"},
      {"{\"t\":01,\"type\":\"down\",\"x\":1,\"y\":2}", "not valid JSON"},
      {"{\"t\":1,\"type\":\"down\",\"x\":1,\"y\":2,}", "not valid JSON"},
      {"{\"t\":1,\"type\":\"down\",\"x\":1,\"y\":2} 3", "not valid JSON"},
      {"{\"t\":1,\"type\":\"down\",\"x\":1.,\"y\":2}", "not valid JSON"},
      {"[1,2]", "expected a JSON object"},
      {"{\"type\":\"down\",\"x\":1,\"y\":2}", "missing \"t\""},
      {"{\"t\":\"1\",\"type\":\"down\",\"x\":1,\"y\":2}", "\"t\" must be a number"},
      {"{\"t\":-1,\"type\":\"down\",\"x\":1,\"y\":2}", "\"t\" must be 0 or more"},
      {"{\"t\":1,\"x\":1,\"y\":2}", "missing \"type\""},
      {"{\"t\":1,\"type\":\"tap\",\"x\":1,\"y\":2}",
       "\"type\" must be \"down\", \"move\", \"up\", \"frame\" or \"screen\""},
      {"{\"t\":1,\"type\":3,\"x\":1,\"y\":2}",
       "\"type\" must be \"down\", \"move\", \"up\", \"frame\" or \"screen\""},
      {"{\"t\":1,\"type\":\"up\",\"y\":2}", "missing \"x\""},
      {"{\"t\":1,\"type\":\"up\",\"x\":1,\"y\":null}", "\"y\" must be a number"},
      {"{\"t\":1,\"type\":\"up\",\"x\":1e39,\"y\":2}", "\"x\" must be a number"},
      {"{\"t\":1,\"type\":\"up\",\"x\":1,\"y\":2,\"touches\":1.5}",
       "\"touches\" must be a whole number from 0 to 10"},
      {"{\"t\":1,\"type\":\"up\",\"x\":1,\"y\":2,\"touches\":-1}",
       "\"touches\" must be a whole number from 0 to 10"},
  };
  for (const Case& c : cases) {
    const InputScript script = Parse(good + "\n" + c.line + "\n" + good);
    EXPECT_EQ(script.error, "touch.jsonl:3: " + c.error) << c.line;
    EXPECT_TRUE(script.events.empty());
  }
}

TEST(InputScriptTest, UnreadableFilesAreErrors) {
  EXPECT_EQ(LoadInputScript("/nonexistent/touch.jsonl").error,
            "cannot read input file /nonexistent/touch.jsonl: No such file or directory");
  const std::string folder = ::testing::TempDir();
  EXPECT_EQ(LoadInputScript(folder).error, "cannot read input file " + folder + ": Is a directory");
}

}  // namespace
}  // namespace market
