/*
 * Turns argument lists into options and checks the fields, or the exact error text, that come
 * back. Parse hands over the arguments alone, while the last test passes an argv that begins with
 * the program name. The length of a run is read through FrameCount, which takes the step in
 * seconds and answers in frames. Two tables pair argument lists with the frame count or the error
 * they must give.
 */
#include "app/lib/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace market {
namespace {

ParsedOptions Parse(const std::vector<std::string_view>& args) {
  return ParseOptions(args);
}

TEST(OptionsTest, DefaultsWithoutArguments) {
  const ParsedOptions parsed = Parse({});
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  const Options& o = parsed.options;
  EXPECT_FALSE(o.headless);
  EXPECT_DOUBLE_EQ(o.deltaTime, 1.0 / 60.0);
  EXPECT_EQ(o.screenWidth, 1080);
  EXPECT_EQ(o.screenHeight, 1920);
  EXPECT_FLOAT_EQ(o.timeScale, 1.0f);
  // An absent seed stays unset instead of becoming 0, since 0 is itself a seed that can be given.
  EXPECT_FALSE(o.seed.has_value());
  // With neither --frames nor --seconds given the run still has a length: 600 steps of 1/60 s.
  EXPECT_EQ(o.FrameCount(o.deltaTime), 600);  // ten seconds
  EXPECT_EQ(o.windowWidth, 540);
  EXPECT_EQ(o.windowHeight, 960);
}

TEST(OptionsTest, WindowSizeIsApartFromTheHeadlessScreen) {
  // --screenshot is refused together with --headless, so this command line leaves the latter out.
  // --size changes the window fields, and the headless screen keeps its default width.
  const ParsedOptions parsed = Parse({"--size", "1280x720", "--screenshot", "a.png"});
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_EQ(parsed.options.windowWidth, 1280);
  EXPECT_EQ(parsed.options.windowHeight, 720);
  EXPECT_EQ(parsed.options.screenWidth, 1080);
}

TEST(OptionsTest, ReadsEveryFlag) {
  // The seed is 2^64-1, the largest unsigned 64-bit value, which a signed or floating-point detour
  // would spoil. The last argument covers the form with an equals sign; the other values come as
  // the next argument.
  const ParsedOptions parsed =
      Parse({"--headless", "--data-dir", "/tmp/m", "--seed", "18446744073709551615", "--dt", "0.02",
             "--frames", "7", "--time-scale", "0", "--screen", "720x1280", "--input", "in.jsonl",
             "--dump=out.json"});
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  const Options& o = parsed.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, "/tmp/m");
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_DOUBLE_EQ(o.deltaTime, 0.02);
  EXPECT_EQ(o.frames, 7);
  EXPECT_FLOAT_EQ(o.timeScale, 0.0f);
  EXPECT_EQ(o.screenWidth, 720);
  EXPECT_EQ(o.screenHeight, 1280);
  EXPECT_EQ(o.input, "in.jsonl");
  EXPECT_EQ(o.dump, "out.json");
  // A given frame count stands as it is, whatever step is passed in: 0.02 here has no effect on
  // the 7.
  EXPECT_EQ(o.FrameCount(o.deltaTime), 7);
}

// Seconds become whole frames of the step, rounded up, whatever the time scale.
TEST(OptionsTest, SecondsBecomeFrames) {
  struct Case {
    std::vector<std::string_view> args;
    std::int64_t frames;
  };
  // 0.01 s is 0.6 of a 1/60 s step and becomes 1 frame; 1 s in steps of 0.3 is 3.33 and becomes 4.
  // Whole quotients such as 1.5 / 0.1 = 15 must not gain a frame from floating-point error. A time
  // scale of 0 still leaves 70 * 60 = 4200 frames.
  const std::vector<Case> cases = {
      {{"--seconds", "5"}, 300},
      {{"--seconds", "70", "--time-scale", "0"}, 4200},
      {{"--seconds", "1.5", "--dt", "0.1"}, 15},
      {{"--seconds", "0.01"}, 1},
      {{"--seconds", "0"}, 0},
      {{"--seconds", "1", "--dt", "0.3"}, 4},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = Parse(c.args);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.options.FrameCount(parsed.options.deltaTime), c.frames) << c.args[1];
  }
}

TEST(OptionsTest, RejectsBadCommandLines) {
  struct Case {
    std::vector<std::string_view> args;
    std::string error;
  };
  // A following flag does not count as a value, so "--dt --headless" lacks one, yet "-0.1" is
  // taken as a value and then refused for its range. "inf" and "nan" parse as numbers and get the
  // range message too, while "0.1s" fails for its trailing text.
  const std::vector<Case> cases = {
      {{"--fast"}, "unknown option '--fast' (see --help)"},
      {{"-x"}, "unknown option '-x' (see --help)"},
      {{"level1"}, "unexpected argument 'level1' (see --help)"},
      {{"--dt"}, "--dt needs a value"},
      {{"--dt", "--headless"}, "--dt needs a value"},
      {{"--dump="}, "--dump needs a file"},
      {{"--dt", "abc"}, "--dt expects a number, got 'abc'"},
      {{"--dt", "0.1s"}, "--dt expects a number, got '0.1s'"},
      {{"--dt", "0"}, "--dt must be a positive number of seconds, got '0'"},
      {{"--dt", "-0.1"}, "--dt must be a positive number of seconds, got '-0.1'"},
      {{"--dt", "inf"}, "--dt must be a positive number of seconds, got 'inf'"},
      {{"--dt", "nan"}, "--dt must be a positive number of seconds, got 'nan'"},
      {{"--seconds", "-1"}, "--seconds must be 0 or more, got '-1'"},
      {{"--frames", "2.5"}, "--frames expects a whole number of frames, 0 or more, got '2.5'"},
      {{"--frames", "-3"}, "--frames expects a whole number of frames, 0 or more, got '-3'"},
      {{"--frames", "3", "--seconds", "1"}, "--frames and --seconds cannot be combined; give one"},
      {{"--seed", "-1"}, "--seed expects a whole number from 0 to 2^64-1, got '-1'"},
      {{"--time-scale", "-2"}, "--time-scale must be 0 or more, got '-2'"},
      {{"--screen", "1080"},
       "--screen expects WIDTHxHEIGHT in pixels (1 to 16384), like 1080x1920, got '1080'"},
      {{"--screen", "0x1920"},
       "--screen expects WIDTHxHEIGHT in pixels (1 to 16384), like 1080x1920, got '0x1920'"},
      {{"--screen", "1080x"},
       "--screen expects WIDTHxHEIGHT in pixels (1 to 16384), like 1080x1920, got '1080x'"},
      {{"--screen", "99999x2"},
       "--screen expects WIDTHxHEIGHT in pixels (1 to 16384), like 1080x1920, got '99999x2'"},
      {{"--size", "540x"},
       "--size expects WIDTHxHEIGHT in pixels (1 to 16384), like 1080x1920, got '540x'"},
      {{"--dt", "0.1", "--dt", "0.2"}, "--dt is given twice"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--headless", "--screenshot", "a.png"}, "--screenshot needs the window; drop --headless"},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = Parse(c.args);
    EXPECT_EQ(parsed.error, c.error) << "for " << c.args[0];
  }
}

TEST(OptionsTest, SkipsProgramNameFromArgv) {
  const char* argv[] = {"market", "--headless", "--frames", "2"};
  // The count of 4 includes argv[0]. If that entry were not dropped, "market" would be refused as
  // an unexpected argument, as "level1" is above.
  const ParsedOptions parsed = ParseOptions(4, argv);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_TRUE(parsed.options.headless);
  EXPECT_EQ(parsed.options.frames, 2);
}

}  // namespace
}  // namespace market
