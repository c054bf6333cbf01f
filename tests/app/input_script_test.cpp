/*
 * Feeds JSON-lines touch scripts to the input parser as in-memory text and checks either the
 * ordered events or the error that comes back. Parse supplies the name touch.jsonl, which error
 * messages carry in front of the line number. Reading from disk is tried apart from that, through
 * LoadInputScript on paths that cannot be read. The tests share no state.
 */
#include "app/lib/input_script.h"

#include <gtest/gtest.h>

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
  // The 0.5 event stands after a 1.5 event in the text but must come out first. The empty line and
  // the one of blanks are skipped, and lines ending in a carriage return and newline must parse as
  // well.
  const InputScript script = Parse(
      "{\"t\":1.5,\"type\":\"down\",\"x\":540,\"y\":700}\n"
      "\n"
      "  \r\n"
      "{\"t\":0.5,\"type\":\"move\",\"x\":1.25,\"y\":-3,\"touches\":2}\n"
      "{\"t\":1.5,\"type\":\"up\",\"x\":541,\"y\":701,\"touches\":0}\r\n");
  ASSERT_TRUE(script.ok()) << script.error;
  using T = platform::PointerEventType;
  // A line without "touches" must yield this marker rather than 0, which the last event states
  // outright.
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

TEST(InputScriptTest, NamesTheBadLine) {
  const std::string good = "{\"t\":0,\"type\":\"down\",\"x\":1,\"y\":2}\n";
  struct Case {
    std::string line;
    std::string error;
  };
  // 1e39 is a valid JSON number, but it lies beyond the float range of about 3.4e38, so it gets
  // the same message as a value of the wrong type.
  const std::vector<Case> cases = {
      {"{\"t\":1,", "not valid JSON"},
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
  // A folder does exist, so checking for existence would not be enough; the message has to carry
  // the system's reason.
  EXPECT_EQ(LoadInputScript(folder).error, "cannot read input file " + folder + ": Is a directory");
}

}  // namespace
}  // namespace market
