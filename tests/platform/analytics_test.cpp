/*
 * Checks that analytics events passed to static calls reach the sink installed in an engine, which
 * keeps them in memory and writes them to a file, one JSON object per line. The fixture supplies a
 * temporary folder and an engine, and reads the file back for comparison. It also empties the log
 * and turns its echo off, so a test can count the lines it caused.
 */
#include "platform/analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() {
    Log::SetEcho(false);
    Log::Clear();
  }
  ~AnalyticsTest() override { Log::SetEcho(true); }
  std::vector<nlohmann::json> FileLines() const {
    std::ifstream in(dir / Analytics::kFileName);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
      lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  // Order matters: dir refers into temp, and members are destroyed in reverse, so the engine goes
  // before the folder.
  testing::TempFolder temp;
  const fs::path& dir = temp.path();
  Engine engine;
};

TEST_F(AnalyticsTest, EventsBecomeJsonLinesWithEveryField) {
  auto& sink = engine.Install(std::make_unique<Analytics>(engine, dir / Analytics::kFileName));
  for (int i = 0; i < 180; ++i)
    engine.Step(1.0 / 60.0);
  LevelStartEvent start;
  start.levelId = "1";
  start.measureFps = true;
  Analytics::LevelStart(start);
  engine.Step(1.0 / 60.0);
  LevelFinishEvent finish;
  finish.levelId = "1";
  finish.result = LevelResult::ManualRestart;
  finish.enemy = "boss";
  Analytics::LevelFinish(finish);

  // The sink is still installed here, so each event must be in the file once its call has
  // returned.
  auto lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines, sink.events());
  EXPECT_NEAR(lines[0]["realTime"].get<double>(), 3.0, 1e-9);
  EXPECT_NEAR(lines[1]["realTime"].get<double>(), 181.0 / 60.0, 1e-9);
  // realTime is a rounded floating-point value, so it is compared with a tolerance and then
  // removed before the exact comparison.
  for (auto& line : lines)
    line.erase("realTime");
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"event":"levelStart","levelId":"1",
      "measureFps":true,"skin":"","gameType":"","frame":180})"));
  EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"event":"levelFinish","levelId":"1",
      "result":"ManualRestart","reason":"","enemy":"boss","gameType":"","zoneTiming":null,
      "frame":181})"));
}

TEST_F(AnalyticsTest, AppendsAcrossRuns) {
  for (const char* level : {"1", "2"}) {
    // Each engine ends with its pass of the loop, so the second run finds a file that already
    // holds a line; truncating it would leave one line, not two.
    Engine run;
    run.Install(std::make_unique<Analytics>(run, dir / Analytics::kFileName));
    LevelStartEvent start;
    start.levelId = level;
    Analytics::LevelStart(start);
  }
  const auto lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["levelId"], "2");
}

TEST_F(AnalyticsTest, UnwritableFileIsReportedOnceAndEventsStayInMemory) {
  // A folder where the file should be: opening it for writing fails.
  fs::create_directories(dir / Analytics::kFileName);
  auto& sink = engine.Install(std::make_unique<Analytics>(engine, dir / Analytics::kFileName));
  Analytics::LevelStart(LevelStartEvent());
  Analytics::LevelFinish(LevelFinishEvent());
  EXPECT_EQ(sink.events().size(), 2u);
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0].rfind("Can't write analytics to ", 0), 0u) << Log::Lines()[0];
}

}  // namespace
}  // namespace platform
