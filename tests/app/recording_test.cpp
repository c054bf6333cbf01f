/*
 * Records headless sessions played by the bot, replays the recorded text without the bot, and
 * compares the stored preferences of both runs. The recording passes as text from the session's
 * recorder through Parse into an InputScript; its settings are merged into fresh options, and the
 * script drives the second runtime. Further tests take the text format and the merge on their own:
 * how settings, frames and screen changes are read, which errors damaged lines give, and how
 * recorded settings yield to given flags.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/lib/headless_runtime.h"
#include "app/lib/input_recorder.h"
#include "app/lib/input_script.h"
#include "platform/log.h"
#include "tests/support/temp_folder.h"

namespace market {
namespace {

InputScript Parse(const std::string& text) {
  std::istringstream in(text);
  return ParseInputScript(in, "session.jsonl");
}

// The echo switch is static, so it outlasts a test; the destructor turns it back on for the tests
// that follow.
class RecordingTest : public ::testing::Test {
 protected:
  RecordingTest() { platform::Log::SetEcho(false); }
  ~RecordingTest() override { platform::Log::SetEcho(true); }

  // A fresh market in a folder of its own.
  Options Fresh(const std::string& name) const {
    Options options;
    options.headless = true;
    // Separate names keep the played and the replayed store apart, so a replay cannot start from
    // progress the first session already saved.
    options.dataDir = folder / name;
    return options;
  }

  // Replays a recording from a fresh folder, as `market --headless --input` does.
  nlohmann::json Replay(const std::string& recording, const std::string& name) {
    const InputScript script = Parse(recording);
    // EXPECT is needed here: a fatal ASSERT returns without a value, which a function returning
    // JSON cannot do.
    EXPECT_TRUE(script.ok()) << script.error;
    // Fresh leaves seed and length open, so the recording fills them in. The bot is not switched
    // on, which leaves the script as the source of input.
    HeadlessRuntime replay(WithRecordedSettings(Fresh(name), script.settings),
                           HeadlessRuntime::Replay(script));
    replay.Run();
    return replay.session().PrefsJson();
  }

  platform::testing::TempFolder folder;
};

// The whole promise of a recording: the bot's session, written out as input lines, played again
// without the bot from a fresh folder, comes to the very same store.
TEST_F(RecordingTest, BotSessionReplaysToTheSameStore) {
  Options played = Fresh("played");
  played.bot = true;
  played.record = folder / "session.jsonl";
  played.seed = 11;
  played.seconds = 150.0;
  HeadlessRuntime session(played, {});
  session.Run();
  const nlohmann::json prefs = session.session().PrefsJson();
  // Two empty stores would also compare equal, so the session must have stored more than three
  // keys before the comparison means anything.
  ASSERT_GT(prefs.size(), 3u) << "the bot bought nothing worth replaying";
  EXPECT_EQ(Replay(session.recorder()->Text(), "replayed"), prefs);
}

// A window's frames vary in length; the recording lists every step, and the replay steps them
// so that events and timers land in the same frames.
TEST_F(RecordingTest, VaryingFramesReplayStepByStep) {
  InputScript uneven;
  // Every third step is 0.031 s and the others run from 0.0123 to 0.0163 s, a pattern that no
  // single fixed step could reproduce.
  for (int i = 0; i < 4000; ++i)
    uneven.frameSteps.push_back(i % 3 == 0 ? 0.031 : 0.0123 + 0.001 * (i % 5));
  Options played = Fresh("played");
  played.bot = true;
  played.record = folder / "session.jsonl";
  played.seed = 4;
  // One frame for each listed step, so the session ends just as the list runs out.
  played.frames = static_cast<std::int64_t>(uneven.frameSteps.size());
  // This script holds steps but no events; the input comes from the bot.
  HeadlessRuntime session(played, HeadlessRuntime::Replay(uneven));
  session.Run();
  const std::string recording = session.recorder()->Text();
  const InputScript parsed = Parse(recording);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  // Exact equality is meant: a step rounded on its way through text would shift the replay's clock
  // away from the session's.
  EXPECT_EQ(parsed.frameSteps, uneven.frameSteps);
  EXPECT_EQ(parsed.settings.frames, played.frames);
  EXPECT_FALSE(parsed.settings.deltaTime) << "no fixed step for a session of varying frames";
  EXPECT_EQ(Replay(recording, "replayed"), session.session().PrefsJson());
}

TEST(RecordedSettingsTest, ReadFromTheFirstLine) {
  const InputScript script = Parse(
      "{\"seed\":18446744073709551615,\"screen\":[720,1280],\"timeScale\":2,\"dt\":0.02,"
      "\"frames\":90}\n"
      "{\"t\":0.02,\"type\":\"frame\",\"dt\":0.02}\n"
      "{\"t\":0.02,\"type\":\"down\",\"x\":5,\"y\":6,\"touches\":1}\n"
      "{\"t\":0.05,\"type\":\"frame\",\"dt\":0.03}\n"
      "{\"t\":0.05,\"type\":\"screen\",\"w\":1280,\"h\":720,\"insets\":[0,40,0,80]}\n"
      "{\"t\":0.05,\"type\":\"up\",\"x\":5,\"y\":6,\"touches\":0}\n");
  ASSERT_TRUE(script.ok()) << script.error;
  // A detour through double would round this value up to 2^64, so the seed has to be read as an
  // integer.
  EXPECT_EQ(script.settings.seed, 18446744073709551615u);
  EXPECT_EQ(script.settings.screenWidth, 720);
  EXPECT_EQ(script.settings.screenHeight, 1280);
  EXPECT_EQ(script.settings.timeScale, 2.0f);
  EXPECT_EQ(script.settings.deltaTime, 0.02);
  EXPECT_EQ(script.settings.frames, 90);
  EXPECT_EQ(script.frameSteps, (std::vector<double>{0.02, 0.03}));
  // Frame and screen lines carry a type as well but go into lists of their own, so two of the five
  // lines below the settings are events.
  ASSERT_EQ(script.events.size(), 2u);
  // An event belongs to the frame line above it, counted from 0: "down" follows the first, "up"
  // and the screen change follow the second.
  EXPECT_EQ(script.events[0].frame, 0);
  EXPECT_EQ(script.events[1].frame, 1);
  ASSERT_EQ(script.screenSizes.size(), 1u);
  EXPECT_EQ(script.screenSizes[0].frame, 1);
  EXPECT_EQ(script.screenSizes[0].width, 1280);
  EXPECT_EQ(script.screenSizes[0].insets, (platform::ScreenInsets{0.0f, 40.0f, 0.0f, 80.0f}));
}

TEST(RecordedSettingsTest, DamagedLinesAreNamed) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"{\"seed\":-1}", "session.jsonl:1: \"seed\" must be a whole number from 0 to "},
      {"{\"screen\":[0,100]}", "session.jsonl:1: screen sides must be whole numbers"},
      {"{\"screen\":[100]}", "session.jsonl:1: \"screen\" must be [width, height]"},
      {"{\"dt\":0}", "session.jsonl:1: \"dt\" must be a positive number of seconds"},
      {"{\"timeScale\":-2}", "session.jsonl:1: \"timeScale\" must be 0 or more"},
      {"{\"frames\":1.5}", "session.jsonl:1: \"frames\" must be a whole number"},
      {"{}\n{\"t\":0,\"type\":\"frame\"}", "session.jsonl:2: missing \"dt\""},
      {"{}\n{\"t\":0,\"type\":\"frame\",\"dt\":-0.1}", "session.jsonl:2: \"dt\" must be 0 or more"},
      {"{}\n{\"t\":0,\"type\":\"screen\",\"w\":0,\"h\":5}", "session.jsonl:2: \"w\" must be"},
      {"{}\n{\"t\":0,\"type\":\"screen\",\"w\":9,\"h\":5,\"insets\":[1,2,-3,4]}",
       "session.jsonl:2: \"insets\" must be"},
      // Settings belong on the first line only; later they are an event without a type.
      {"{}\n{\"seed\":3}", "session.jsonl:2: missing \"t\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const InputScript script = Parse(c.text);
    // rfind from position 0 can match at the start alone, so this is a prefix test; several cases
    // hold just the beginning of the message.
    EXPECT_EQ(script.error.rfind(c.error, 0), 0u) << script.error;
    EXPECT_TRUE(script.events.empty());
  }
}

// What the command line gives wins over what the recording says.
TEST(RecordedSettingsTest, GivenFlagsWin) {
  RecordedSettings recorded;
  recorded.seed = 5;
  recorded.screenWidth = 720;
  recorded.screenHeight = 1280;
  recorded.deltaTime = 0.02;
  recorded.frames = 100;
  const Options fromRecording = WithRecordedSettings(Options{}, recorded);
  EXPECT_EQ(fromRecording.seed, 5u);
  EXPECT_EQ(fromRecording.screenWidth, 720);
  EXPECT_EQ(fromRecording.deltaTime, 0.02);
  EXPECT_EQ(fromRecording.frames, 100);

  // --dt is left out on purpose: the merge goes field by field, so the step still comes from the
  // recording while seed and screen do not.
  const ParsedOptions given = ParseOptions(
      std::vector<std::string_view>{"--seed", "9", "--screen", "100x200", "--seconds", "3"});
  ASSERT_TRUE(given.ok()) << given.error;
  const Options mine = WithRecordedSettings(given.options, recorded);
  EXPECT_EQ(mine.seed, 9u);
  EXPECT_EQ(mine.screenWidth, 100);
  EXPECT_EQ(mine.deltaTime, 0.02);
  // The recorded 100 frames would compete with the 3 seconds asked for, so the count must stay
  // unset.
  EXPECT_FALSE(mine.frames) << "--seconds sets the length";
}

}  // namespace
}  // namespace market
