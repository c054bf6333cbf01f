/*
 * Exercises routines, coroutines owned by a component: when their steps run, how each kind of wait
 * ends, how they nest and how they are stopped. StartRoutine runs a routine up to its first wait,
 * and later engine steps resume it. Routines write lines such as "t1@2", meaning step 1 of "t" in
 * frame 2, into the fixture's journal. Comparing whole journals checks order and timing together.
 * Guards held as locals count the coroutine frames that have been released.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/routines.h"

namespace platform {
namespace {

class Host : public Component {};

// Counts its own destruction, to show a stopped routine's frame (and its locals) is released.
struct FrameGuard {
  explicit FrameGuard(int& count) : count_(count) {}
  ~FrameGuard() { ++count_; }
  int& count_;
};

class RoutineTest : public ::testing::Test {
 public:  // the stop cases drive the fixture from outside
  Engine engine;
  Scene& scene = engine.scene();
  GameObject& object = scene.Create("host");
  Host& host = object.AddComponent<Host>();
  std::vector<std::string> journal;

  void Frame() { engine.Step(1.0 / 60.0); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      Frame();
  }
  // Reads 0 until the first step, so whatever a routine does when started in a fresh engine is
  // noted "@0".
  std::int64_t frame() { return engine.time().frameCount(); }
  void Note(const std::string& what) { journal.push_back(what + "@" + std::to_string(frame())); }

  // Notes each step until the routine is stopped; every step waits one frame.
  Routine Ticker(std::string name) {
    // The loop has no end of its own: the routine goes away only when its frame is destroyed at
    // the wait. The name is taken by value, so the coroutine holds its own copy after the caller's
    // string is gone.
    for (int i = 0;; ++i) {
      Note(name + std::to_string(i));
      co_await NextFrame();
    }
  }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartAndLaterStepsOncePerFrame) {
  Frame();
  const RoutineHandle handle = host.StartRoutine(Ticker("t"));
  EXPECT_EQ(journal, (std::vector<std::string>{"t0@1"}));
  Frames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"t0@1", "t1@2", "t2@3"}));
  EXPECT_TRUE(handle.IsRunning());
}

TEST_F(RoutineTest, StartedFromUpdateResumesInTheNextFrameNotThisOne) {
  class Starter : public Component {
   public:
    std::function<void()> onUpdate;
    void Update() override {
      // Empties the member before calling, so the routine is started by the first Update only.
      if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
  };
  Starter& starter = object.AddComponent<Starter>();
  starter.onUpdate = [&] { starter.StartRoutine(Ticker("u")); };
  // Started during frame 1, the routine must not be resumed again in that same frame, which would
  // give "u1@1".
  Frames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"u0@1", "u1@2"}));
}

// Frames at 60 fps until a single wait ends, by kind of wait and time scale.
struct WaitCase {
  const char* name;
  std::function<Routine(std::function<void()> done)> make;
  float timeScale;
  int framesToEnd;  // -1: still waiting after 200 frames
};

// Both parameters are taken by value and so live in the coroutine's frame. References would dangle
// after the first wait, when the caller's temporaries are gone.
Routine WaitThen(auto wait, std::function<void()> done) {
  co_await wait;
  done();
}

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, EndsOnTheFrameItsTimeIsReached) {
  const WaitCase& c = GetParam();
  engine.time().SetTimeScale(c.timeScale);
  // Stays at -1 if the wait never ends, which is also what the paused case expects.
  int endedAt = -1;
  // Started before any frame has run, so the frame number at the end equals the number of frames
  // waited.
  const RoutineHandle handle =
      host.StartRoutine(c.make([&] { endedAt = static_cast<int>(frame()); }));
  // Well past the longest wait that ends, which is 120 frames.
  Frames(200);
  EXPECT_EQ(endedAt, c.framesToEnd);
  EXPECT_EQ(handle.IsRunning(), c.framesToEnd < 0);
}

// Scaled waits stretch with the time scale: 1 s at half speed takes 120 frames. Realtime waits
// ignore it, so 0.5 s is 30 frames even at triple speed.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineWaitTest,
    ::testing::Values(
        WaitCase{"OneSecond", [](auto done) { return WaitThen(WaitSeconds(1.0f), done); }, 1.0f,
                 60},
        WaitCase{"HalfSpeed", [](auto done) { return WaitThen(WaitSeconds(1.0f), done); }, 0.5f,
                 120},
        WaitCase{"Paused", [](auto done) { return WaitThen(WaitSeconds(1.0f), done); }, 0.0f, -1},
        WaitCase{"ZeroStillYieldsAFrame",
                 [](auto done) { return WaitThen(WaitSeconds(0.0f), done); }, 1.0f, 1},
        WaitCase{"RealtimeWhilePaused",
                 [](auto done) { return WaitThen(WaitRealtime(1.0f), done); }, 0.0f, 60},
        WaitCase{"RealtimeIgnoresSpeed",
                 [](auto done) { return WaitThen(WaitRealtime(0.5f), done); }, 3.0f, 30},
        WaitCase{"NextFrame", [](auto done) { return WaitThen(NextFrame(), done); }, 0.0f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, WaitUntilTestsAtOnceThenOncePerFrame) {
  int checks = 0;
  bool open = true;
  auto gate = [&] {
    ++checks;
    return open;
  };
  // The lambda is kept in a variable because its coroutine reaches the captures through the lambda
  // object. Called on a temporary, it would read a dead object after the first wait.
  const auto waiter = [&]() -> Routine {
    co_await WaitUntil(gate);
    Note("first");
    open = false;
    co_await WaitUntil(gate);
    Note("second");
  };
  host.StartRoutine(waiter());
  EXPECT_EQ(journal, (std::vector<std::string>{"first@0"}));
  Frames(3);
  // One check passes at once, one fails at once and three fail in the frames: 1 + 1 + 3 = 5.
  EXPECT_EQ(checks, 5);  // at once twice, then frames 1..3
  open = true;
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"first@0", "second@4"}));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndInsideTheCaller) {
  const auto child = [&]() -> Routine {
    Note("child start");
    co_await NextFrame();
    Note("child end");
  };
  const auto parent = [&]() -> Routine {
    Note("parent start");
    // When the child ends, the parent goes on in the same frame and starts the second child there.
    // Two children of one wait each are therefore over by frame 2, and frame 3 shows that nothing
    // follows.
    co_await child();
    Note("parent after child");
    co_await child();
    Note("parent end");
  };
  const RoutineHandle handle = host.StartRoutine(parent());
  Frames(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"parent start@0", "child start@0", "child end@1",
                                               "parent after child@1", "child start@1",
                                               "child end@2", "parent end@2"}));
  EXPECT_FALSE(handle.IsRunning());
}

// Ways a running routine is ended from outside; each must stop it for good and free its frame.
struct StopCase {
  const char* name;
  // Gets the fixture and the handle, as the cases are defined outside any test and can't see its
  // locals.
  std::function<void(RoutineTest&, RoutineHandle&)> stop;
};

class RoutineStopTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {
 protected:
  int released = 0;
  Routine Guarded() {
    // The guard sits in the outer routine's frame while the endless ticker is awaited, so the
    // count rises only when that outer frame is destroyed.
    FrameGuard guard(released);
    co_await Ticker("g");
  }
};

TEST_P(RoutineStopTest, NeverResumesAndReleasesItsFrame) {
  GameObject& parent = scene.Create("parent");
  // The object gets a parent so that one of the cases can deactivate it from above.
  object.transform().SetParent(&parent.transform());
  // Some cases destroy the object. The handle then reads empty, where the plain reference would
  // dangle.
  const Ref<GameObject> own(object);
  RoutineHandle handle = host.StartRoutine(Guarded());
  Frame();
  GetParam().stop(*this, handle);
  EXPECT_FALSE(handle.IsRunning());
  // Taken after the stop, because the case that destroys at frame end runs a frame itself and may
  // add a step.
  const std::size_t steps = journal.size();
  Frames(3);
  // Activating everything again must not revive a routine that was stopped by deactivation.
  if (own) own->SetActive(true);
  parent.SetActive(true);
  Frames(2);
  EXPECT_EQ(journal.size(), steps);
  EXPECT_EQ(released, 1);
  EXPECT_EQ(engine.Get<Routines>().runningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, RoutineStopTest,
    ::testing::Values(
        StopCase{"ByHandle", [](RoutineTest& t, RoutineHandle& h) { t.host.StopRoutine(h); }},
        StopCase{"StopAll", [](RoutineTest& t, RoutineHandle&) { t.host.StopAllRoutines(); }},
        StopCase{"DeactivateObject",
                 [](RoutineTest& t, RoutineHandle&) { t.object.SetActive(false); }},
        StopCase{"DeactivateParent",
                 [](RoutineTest& t, RoutineHandle&) {
                   t.object.transform().parent()->gameObject().SetActive(false);
                 }},
        StopCase{"DestroyComponentNow",
                 [](RoutineTest& t, RoutineHandle&) { t.scene.DestroyImmediate(t.host); }},
        StopCase{"DestroyObjectAtFrameEnd",
                 [](RoutineTest& t, RoutineHandle&) {
                   t.scene.Destroy(t.object);
                   // Destroy takes effect at the end of a frame, and the handle is checked right
                   // after this case returns.
                   t.Frame();
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopIt) {
  const RoutineHandle handle = host.StartRoutine(Ticker("t"));
  // Only deactivating the object stops its routines; a disabled component keeps them. One step at
  // the start and one in the frame make two.
  host.SetEnabled(false);
  Frame();
  EXPECT_TRUE(handle.IsRunning());
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(RoutineTest, RoutineMayDestroyItsOwnObjectMidStep) {
  int released = 0;
  const auto selfDestruct = [&]() -> Routine {
    FrameGuard guard(released);
    co_await NextFrame();
    // Destroys the routine's owner while the routine's own code is running. Its frame has to
    // survive until the next wait, since the lines after this still use it.
    scene.DestroyImmediate(object);
    Note("after destroy");  // the step still finishes; the routine never resumes
    co_await NextFrame();
    Note("never");
  };
  const RoutineHandle handle = host.StartRoutine(selfDestruct());
  Frames(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"after destroy@1"}));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(released, 1);
}

TEST_F(RoutineTest, RoutineMayStopItselfAndOthersAndStartNewOnes) {
  RoutineHandle self, other, started;
  // Started before the boss and so resumed before it, which is why "o1@1" is still noted in the
  // frame that stops it.
  other = host.StartRoutine(Ticker("o"));
  const auto boss = [&]() -> Routine {
    co_await NextFrame();
    host.StopRoutine(other);
    // The new routine's first step runs inside this call, ahead of the "boss" note, and its second
    // waits for frame 2.
    started = host.StartRoutine(Ticker("n"));
    // The handle is assigned when StartRoutine returns, at the boss's first wait. Without that
    // wait it would still be empty here.
    host.StopRoutine(self);
    Note("boss");  // runs on to the next wait
    co_await NextFrame();
    Note("never");
  };
  self = host.StartRoutine(boss());
  Frames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"o0@0", "o1@1", "n0@1", "boss@1", "n1@2"}));
  EXPECT_TRUE(started.IsRunning());
  EXPECT_FALSE(self.IsRunning());
}

TEST_F(RoutineTest, StoppingAnAwaitingRoutineReleasesTheAwaitedOneToo) {
  int released = 0;
  const auto inner = [&]() -> Routine {
    FrameGuard guard(released);
    co_await WaitSeconds(10.0f);
  };
  const auto outer = [&]() -> Routine {
    FrameGuard guard(released);
    co_await inner();
    Note("never");
  };
  RoutineHandle handle = host.StartRoutine(outer());
  Frame();
  host.StopRoutine(handle);
  // Checked with no frame in between: both frames, outer and inner, are released by the stop
  // itself.
  EXPECT_EQ(released, 2);
  // 700 frames are over 11 s, longer than the 10 s wait, so a wait left behind would have ended
  // and shown itself.
  Frames(700);
  EXPECT_TRUE(journal.empty());
}

TEST_F(RoutineTest, InactiveOwnerStartsNothingAndSaysSo) {
  // The log outlives single tests, so old lines are dropped before the last one is examined.
  Log::Clear();
  object.SetActive(false);
  const RoutineHandle handle = host.StartRoutine(Ticker("t"));
  EXPECT_FALSE(handle.IsRunning());
  // Even the first step, which otherwise runs inside StartRoutine, has not run.
  EXPECT_TRUE(journal.empty());
  ASSERT_FALSE(Log::Lines().empty());
  EXPECT_NE(Log::Lines().back().find("Routine not started: \"host\" is not active"),
            std::string::npos);
}

TEST_F(RoutineTest, HandleReadsNotRunningOnceTheRoutineEnds) {
  const auto brief = [&]() -> Routine { co_await NextFrame(); };
  const RoutineHandle handle = host.StartRoutine(brief());
  EXPECT_TRUE(handle.IsRunning());
  Frame();
  EXPECT_FALSE(handle.IsRunning());
  // A handle that was never given a routine also answers false.
  EXPECT_FALSE(RoutineHandle().IsRunning());
}

}  // namespace
}  // namespace platform
