#include "app/lib/headless_runtime.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/lib/scene_dump.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace market {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class Spinner : public platform::Component {};

// Notes, per frame, what the game reads from the pointer.
class PointerProbe : public platform::Component {
 public:
  explicit PointerProbe(std::vector<std::string>& seen) : seen_(seen) {}
  void Update() override {
    const platform::Input& input = platform::Engine::Current().Get<platform::Input>();
    const auto frame = platform::Engine::Current().time().frameCount();
    const platform::Vec2 at = input.mousePosition();
    const auto note = [&](const char* what) {
      seen_.push_back(std::to_string(frame) + " " + what + " " + std::to_string(int(at.x)) + "," +
                      std::to_string(int(at.y)) + " x" + std::to_string(input.touchCount()));
    };
    if (input.GetMouseButtonDown(0)) note("down");
    if (input.GetMouseButtonUp(0)) note("up");
  }

 private:
  std::vector<std::string>& seen_;
};

class HeadlessRuntimeTest : public ::testing::Test {
 protected:
  HeadlessRuntimeTest() {
    platform::Log::SetEcho(false);
    // Named by process and test: ctest runs tests as parallel processes, where heap addresses
    // repeat.
    dir = fs::temp_directory_path() /
          ("market_runtime_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    options.headless = true;
    options.dataDir = dir / "data";
    options.seed = 7;
  }
  ~HeadlessRuntimeTest() override {
    fs::remove_all(dir);
    platform::Log::SetEcho(true);
  }

  static json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, /*allow_exceptions=*/false);
  }

  fs::path dir;
  Options options;
};

TEST_F(HeadlessRuntimeTest, DumpDescribesClocksLogAndEveryObject) {
  options.frames = 30;
  options.timeScale = 0.5f;
  HeadlessRuntime runtime(options, {});
  platform::Scene& scene = runtime.session().engine().scene();
  platform::GameObject& root = scene.Create("Market");
  root.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
  root.transform().SetLocalScale(platform::Vec3{2.0f});
  platform::GameObject& stand = scene.Create("Stand", &root.transform());
  stand.transform().SetLocalPosition({0.0f, 0.0f, 3.0f});
  stand.AddComponent<Spinner>();
  scene.Create("Hidden", &stand.transform());
  stand.SetActive(false);
  platform::Log::Info("hello from the test");
  platform::Prefs::SetInt("Money", 42);
  runtime.Run();

  const json dump = runtime.Dump();
  EXPECT_EQ(dump["frame"], 30);
  EXPECT_NEAR(dump["realTime"].get<double>(), 0.5, 1e-6);
  EXPECT_NEAR(dump["time"].get<double>(), 0.25, 1e-6);
  EXPECT_EQ(dump["prefs"], json({{"Money", 42}}));
  ASSERT_TRUE(dump["log"].is_array());
  EXPECT_EQ(dump["log"].front(), "Seed 7");
  EXPECT_NE(std::find(dump["log"].begin(), dump["log"].end(), "hello from the test"),
            dump["log"].end());

  // The market level is in the scene too; look at this test's own objects only.
  json objects = json::array();
  for (const json& o : dump["objects"]) {
    const std::string path = o["path"];
    if (path == "Market" || path.starts_with("Market/")) objects.push_back(o);
  }
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[0]["path"], "Market");
  const json& s = objects[1];
  EXPECT_EQ(s["name"], "Stand");
  EXPECT_EQ(s["path"], "Market/Stand");
  EXPECT_EQ(s["active"], false);
  EXPECT_EQ(s["activeSelf"], false);
  EXPECT_EQ(s["position"], json::array({1.0, 0.0, 6.0}));  // parent's scale applies
  EXPECT_EQ(s["rotation"], json::array({0.0, 0.0, 0.0, 1.0}));
  EXPECT_EQ(s["scale"], json::array({2.0, 2.0, 2.0}));
  EXPECT_EQ(s["components"], json::array({"Spinner"}));
  EXPECT_EQ(objects[2]["path"], "Market/Stand/Hidden");
  EXPECT_EQ(objects[2]["active"], false);  // inactive through its parent
  EXPECT_EQ(objects[2]["activeSelf"], true);
}

// Each event reaches the game in the first frame whose unscaled time has reached its time, even
// when the running sum of 1/60 lands a hair below it; a press and release in one frame both show.
TEST_F(HeadlessRuntimeTest, ScriptedInputArrivesOnItsFrame) {
  using T = platform::PointerEventType;
  options.frames = 12;
  HeadlessRuntime runtime(options, {
                                       {0.05, {T::Down, {540, 700}, -1}},
                                       {0.06, {T::Move, {550, 710}, 2}},
                                       {0.1, {T::Up, {560, 720}, -1}},
                                       {0.155, {T::Down, {10, 20}, -1}},
                                       {0.16, {T::Up, {11, 21}, -1}},
                                   });
  std::vector<std::string> seen;
  runtime.session().engine().scene().Create("Probe").AddComponent<PointerProbe>(seen);
  runtime.Run();
  const std::vector<std::string> expected = {"3 down 540,700 x1", "6 up 560,720 x0",
                                             "10 down 11,21 x0", "10 up 11,21 x0"};
  EXPECT_EQ(seen, expected);
}

// The whole chain a bot relies on: scripted events reach the stick and the player walks.
TEST_F(HeadlessRuntimeTest, ScriptedDragWalksThePlayer) {
  using T = platform::PointerEventType;
  const auto playerAfter = [&](std::vector<ScriptedPointerEvent> events) {
    options.frames = 120;
    options.dataDir = dir / (events.empty() ? "still" : "walked");  // both start fresh
    HeadlessRuntime runtime(options, std::move(events));
    runtime.Run();
    const platform::GameObject* player = runtime.session().engine().scene().Find("Player");
    EXPECT_NE(player, nullptr);
    return player ? player->transform().position() : platform::Vec3{0.0f};
  };
  const platform::Vec3 still = playerAfter({});
  const platform::Vec3 walked = playerAfter({{0.2, {T::Down, {540, 600}, -1}},
                                             {0.3, {T::Move, {540, 900}, -1}},
                                             {1.9, {T::Up, {540, 900}, -1}}});
  EXPECT_GT(platform::HorizontalDistance(still, walked), 1.0f);
}

// Time scale 0 freezes game time; the run still ends on unscaled time.
TEST_F(HeadlessRuntimeTest, SecondsCountUnscaledTime) {
  options.seconds = 70.0;
  options.timeScale = 0.0f;
  HeadlessRuntime runtime(options, {});
  runtime.Run();
  const platform::Time& time = runtime.session().engine().time();
  EXPECT_EQ(time.frameCount(), 4200);
  EXPECT_EQ(time.time(), 0.0);
  EXPECT_NEAR(time.unscaledTime(), 70.0, 1e-6);
}

// A step longer than the clocks accept is clamped once, logged once, and --seconds still means
// seconds of simulated time.
TEST_F(HeadlessRuntimeTest, WildStepIsClampedAndLoggedOnce) {
  options.deltaTime = 5.0;
  options.seconds = 2.0;
  HeadlessRuntime runtime(options, {});
  runtime.Run();
  EXPECT_FLOAT_EQ(static_cast<float>(runtime.step()), platform::Time::kMaximumDeltaTime);
  EXPECT_EQ(runtime.session().engine().time().frameCount(), 6);
  int complaints = 0;
  for (const std::string& line : runtime.session().LogLines())
    if (line.find("Frame step 5 s") != std::string::npos) ++complaints;
  EXPECT_EQ(complaints, 1);
}

TEST_F(HeadlessRuntimeTest, ProgressAndLogStayInTheDataFolder) {
  {
    GameSession first(options);
    platform::Prefs::SetInt("Money", 42);
    ASSERT_TRUE(first.Finish().ok());
  }
  GameSession second(options);
  EXPECT_EQ(platform::Prefs::GetInt("Money"), 42);
  EXPECT_TRUE(fs::exists(*options.dataDir / "prefs.sqlite3"));
  const platform::Result<std::string> log = platform::ReadText(*options.dataDir / "log.txt");
  ASSERT_TRUE(log.ok()) << log.error();
  EXPECT_NE(log->find("Seed 7\n"), std::string::npos) << *log;
}

// Two copies of the game on one folder: the second says so and writes nothing there, so every
// key of the first one's session is kept. Copies are processes; the first runs in a child.
TEST_F(HeadlessRuntimeTest, SecondCopyOnTheFolderKeepsItsProgressInMemory) {
  int toChild[2], toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  const pid_t first = fork();
  if (first == 0) {
    char go = 0;
    GameSession session(options);
    platform::Prefs::SetInt("Money", 42);
    const bool stored = session.Finish().ok();
    if (write(toParent[1], &go, 1) != 1 || read(toChild[0], &go, 1) != 1) _exit(3);
    platform::Prefs::SetInt("Earned", 7);  // after the second copy came and went
    _exit(stored && session.Finish().ok() ? 0 : 4);
  }
  char go = 0;
  ASSERT_EQ(read(toParent[0], &go, 1), 1);
  {
    GameSession second(options);
    EXPECT_EQ(platform::Prefs::GetInt("Money"), 0) << "the folder is not this copy's";
    platform::Prefs::SetInt("Money", 1);
    EXPECT_TRUE(second.Finish().ok());
    const auto lines = second.LogLines();
    const std::string held = "Data folder " + options.dataDir->string() +
                             " is held by another copy of the game (process " +
                             std::to_string(first) +
                             "); this copy keeps its progress in memory only";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), held), 1);
  }
  ASSERT_EQ(write(toChild[1], &go, 1), 1);
  int status = 0;
  waitpid(first, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
    close(fd);

  GameSession after(options);  // the first copy is gone: the folder is free again
  EXPECT_EQ(platform::Prefs::GetInt("Money"), 42);
  EXPECT_EQ(platform::Prefs::GetInt("Earned"), 7);
}

// A data folder that cannot be made (here a file is in the way) costs durability, not the run.
// The save file stays in memory too: not written to the folder chosen before, nor anywhere else.
TEST_F(HeadlessRuntimeTest, UnusableDataFolderKeepsProgressInMemory) {
  std::ofstream(dir / "blocked") << "a file, not a folder";
  ASSERT_TRUE(platform::DataFolder::Use(dir / "earlier").ok());
  options.dataDir = dir / "blocked";
  GameSession session(options);
  platform::Prefs::SetInt("Money", 1);
  EXPECT_TRUE(session.Finish().ok());
  bool logged = false;
  for (const std::string& line : session.LogLines())
    logged |= line.find("progress is kept in memory only") != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_TRUE(fs::is_empty(dir / "earlier")) << "the save file went to a folder of another session";
  EXPECT_TRUE(platform::DataFolder::Path().empty());
}

// A store that refuses every commit, like one on a full disk. It already holds the level index the
// game stores as it quits, so only what a test writes is pending.
class FullDiskBackend : public platform::PrefsBackend {
 public:
  platform::PrefsValues LoadAll() override { return {{"LastLevelIndex", 0}}; }
  platform::Status Commit(const platform::PrefsChanges&) override {
    return platform::Status::Failure("disk full");
  }
};

TEST_F(HeadlessRuntimeTest, FinishReportsPreferencesThatCouldNotBeStored) {
  HeadlessRuntime runtime(options, {});
  platform::Engine& engine = runtime.session().engine();
  engine.Install(std::make_unique<platform::Prefs>(engine, std::make_unique<FullDiskBackend>()));
  EXPECT_TRUE(runtime.session().Finish().ok());  // nothing pending yet
  platform::Prefs::SetInt("Money", 5);
  const platform::Status status = runtime.session().Finish();
  EXPECT_EQ(status.error(), "disk full");
  EXPECT_EQ(runtime.session().LogLines().back(), "Can't save preferences: disk full");
}

TEST_F(HeadlessRuntimeTest, ProgramWritesDumpAndReportsFailures) {
  struct Case {
    const char* what;
    std::optional<fs::path> input;
    std::optional<fs::path> dump;
    int status;
    std::string errorStart;
  };
  const std::vector<Case> cases = {
      {"clean run", std::nullopt, dir / "out.json", 0, ""},
      {"missing input", dir / "missing.jsonl", dir / "never.json", 2,
       "market: cannot read input file "},
      {"dump folder missing", std::nullopt, dir / "no" / "out.json", 1,
       "market: cannot write dump "},
      {"full disk", std::nullopt, "/dev/full", 1,
       "market: cannot write dump /dev/full: No space left on device"},
  };
  for (const Case& c : cases) {
    options.frames = 3;
    options.input = c.input;
    options.dump = c.dump;
    std::ostringstream out, err;
    EXPECT_EQ(RunHeadless(options, out, err), c.status) << c.what;
    const std::string text = err.str();
    if (c.errorStart.empty()) {
      EXPECT_EQ(text, "") << c.what;
      EXPECT_EQ(out.str().rfind("frame 3, ", 0), 0u) << out.str();
      const json dump = ReadJson(*c.dump);
      ASSERT_TRUE(dump.is_object()) << c.what;
      for (const char* key : {"time", "realTime", "frame", "prefs", "log", "objects"})
        EXPECT_TRUE(dump.contains(key)) << key;
      EXPECT_EQ(dump["frame"], 3);
    } else {
      EXPECT_EQ(text.rfind(c.errorStart, 0), 0u) << c.what << ": " << text;
      EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;
    }
  }
  EXPECT_FALSE(fs::exists(dir / "never.json"));
}

}  // namespace
}  // namespace market
