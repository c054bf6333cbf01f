/*
 * Drives animators frame by frame through Engine::Step and checks what they report: current state,
 * cross-fade, parameters and the events their clips fire. Controllers are built in code from
 * clips, states and transitions; a test then writes parameters or calls Play, steps the engine and
 * looks at states and handler calls. A change asked for through a parameter shows only after a
 * step, so the number and length of the steps are part of the expectations.
 */
#include "platform/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"

namespace platform {
namespace {

using Mode = AnimatorCondition::Mode;

std::shared_ptr<AnimationClip> Clip(const char* name, float length, bool loop) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->loop = loop;
  return clip;
}

// A player character: idle, walk (1 s, feet at a quarter and three quarters, sped up by "Move
// Speed") and run (0.5 s, feet at start and middle), chosen by "Move State".
std::shared_ptr<AnimatorController> PlayerController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Player";
  c->parameters = {{"Move State", AnimatorParameterType::Int, 0.0f},
                   {"Move Speed", AnimatorParameterType::Float, 1.0f}};
  auto walk = Clip("Walk", 1.0f, true);
  // Event times are fractions of the clip, not seconds: the 0.5 in Run below lies 0.25 s into it.
  // Walk's are added in falling order.
  walk->AddEvent(0.75f, "Step").AddEvent(0.25f, "Step");
  auto run = Clip("Run", 0.5f, true);
  run->AddEvent(0.0f, "Step").AddEvent(0.5f, "Step");
  // The last two fields are the state's own speed and the name of a parameter that scales it,
  // empty for none.
  c->states = {{"Idle", Clip("Idle", 2.0f, true), 1.0f, ""},
               {"Walk", walk, 1.0f, "Move Speed"},
               {"Run", run, 1.0f, ""}};
  // An empty source lets a transition start from any state, 0.2 is the fade in seconds and -1
  // means no exit time to wait for. The conditions exclude each other, so Move State alone picks
  // the target.
  c->transitions = {
      {"", "Idle", {{"Move State", Mode::Equals, 0}}, 0.2f, -1.0f},
      {"", "Walk", {{"Move State", Mode::Equals, 1}}, 0.2f, -1.0f},
      {"", "Run", {{"Move State", Mode::Equals, 2}}, 0.2f, -1.0f},
  };
  return c;
}

// Owns the footstep handler, as the player's movement component would.
class Feet : public Component {};

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    animator.SetController(PlayerController());
    animator.BindEvent("Step", feet, [this] { ++steps; });
  }
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i)
      engine.Step(dt);
  }

  Engine engine;
  GameObject& player = engine.scene().Create("Player");
  Animator& animator = player.AddComponent<Animator>();
  Feet& feet = player.AddComponent<Feet>();
  int steps = 0;
};

TEST_F(AnimatorTest, EventsFireOncePerPassOfTheirTime) {
  struct Case {
    const char* what;
    int moveState;
    float moveSpeed;
    double dt;
    int frames;
    int steps;
  };
  const Case cases[] = {
      {"walk, one cycle in small frames", 1, 1.0f, 1.0 / 60.0, 60, 2},
      {"walk, two and a half cycles", 1, 1.0f, 1.0 / 60.0, 150, 5},
      {"walk, frames ending exactly on the events", 1, 1.0f, 0.25, 4, 2},
      {"walk at double speed", 1, 2.0f, 0.05, 20, 4},
      {"walk held still by zero speed", 1, 0.0f, 0.1, 10, 0},
      {"run, long frames passing two events each", 2, 1.0f, 1.0 / 3.0, 3, 5},
      {"idle has no events", 0, 1.0f, 0.1, 30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Play and Move State must agree, or a transition from any state would lead away from the
    // state under test.
    animator.Play(c.moveState == 0 ? "Idle" : c.moveState == 1 ? "Walk" : "Run");
    animator.SetInteger("Move State", c.moveState);
    animator.SetFloat("Move Speed", c.moveSpeed);
    steps = 0;
    Frames(c.frames, c.dt);
    EXPECT_EQ(steps, c.steps);
  }
}

TEST_F(AnimatorTest, ParameterChangeCrossFadesIntoTheNextState) {
  Frames(1);
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
  animator.SetInteger("Move State", 2);
  Frames(1);
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Run"));
  ASSERT_TRUE(animator.IsInTransition());
  EXPECT_TRUE(animator.GetPreviousStateInfo().IsName("Idle"));
  // The frame that starts the fade already counts: 1/60 of 0.2 s gives a weight of about 0.083.
  // Twelve frames later 0.217 s have passed, so the fade is over and Run's phase is 0.217 / 0.5,
  // about 0.43.
  EXPECT_NEAR(animator.transitionWeight(), (1.0f / 60.0f) / 0.2f, 1e-4f);
  Frames(12);
  EXPECT_FALSE(animator.IsInTransition());
  EXPECT_FLOAT_EQ(animator.transitionWeight(), 1.0f);
  EXPECT_NEAR(animator.GetCurrentStateInfo().phase(), std::fmod(13.0f / 60.0f / 0.5f, 1.0f), 1e-4f);
  Frames(60);
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Run")) << "no restart while it holds";
}

TEST_F(AnimatorTest, HandlerThatChangesStateStopsTheOldClipsEvents) {
  animator.Play("Walk");
  animator.SetInteger("Move State", 1);
  int calls = 0;
  animator.BindEvent("Step", feet, [&] {
    ++calls;
    animator.Play("Idle");
  });
  Frames(1, 0.3);  // passes only 0.25; the Play stops the pass before any later event
  EXPECT_EQ(calls, 1);
  // Move State is still 1, which would lead back to Walk at a later transition check, so the state
  // is read after this single frame.
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
}

TEST_F(AnimatorTest, HandlersOfDestroyedOwnersAreSkippedAndUnhandledEventsLoggedOnce) {
  animator.Play("Run");
  animator.SetInteger("Move State", 2);
  // This leaves the binding without a live owner; feet must not be used from here on. Clearing the
  // log afterwards means that only lines from stepping are counted.
  engine.scene().DestroyImmediate(feet);
  Log::Clear();
  // One second is two passes of Run, so the unhandled event comes up several times.
  Frames(60);
  EXPECT_EQ(steps, 0);
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0], "Animation event \"Step\" on \"Player\" has no handler");
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsClock) {
  animator.Play("Walk");
  animator.SetInteger("Move State", 1);
  Frames(10);
  const float before = animator.GetCurrentStateInfo().normalizedTime;
  animator.SetEnabled(false);
  Frames(10);
  EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().normalizedTime, before);
  animator.SetEnabled(true);
  // If enabling restarted the clip, one frame would give about 0.017, below the 0.167 reached
  // before, and the check would fail.
  Frames(1);
  EXPECT_GT(animator.GetCurrentStateInfo().normalizedTime, before);
}

// A cashier that waves once on a trigger and goes back to idle when the wave has played.
TEST(AnimatorOneShot, TriggerIsUsedUpAndTheClipEndsOnItsExitTime) {
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = {{"Wave", AnimatorParameterType::Trigger, 0.0f}};
  auto wave = Clip("Wave", 0.5f, false);
  wave->AddEvent(1.0f, "Waved");
  controller->states = {{"Idle", Clip("Idle", 2.0f, true), 1.0f, ""}, {"Wave", wave, 1.0f, ""}};
  // The first transition waits for the trigger and has no fade. The second has no condition and
  // leaves Wave once the exit time of 1.0, the end of the clip, is reached.
  controller->transitions = {{"Idle", "Wave", {{"Wave", Mode::If, 0}}, 0.0f, -1.0f},
                             {"Wave", "Idle", {}, 0.1f, 1.0f}};
  Engine engine;
  GameObject& cashier = engine.scene().Create("Cashier");
  Animator& animator = cashier.AddComponent<Animator>();
  animator.SetController(controller);
  int waves = 0;
  animator.BindEvent("Waved", animator, [&] { ++waves; });
  const auto frames = [&](int n) {
    for (int i = 0; i < n; ++i)
      engine.Step(0.05);
  };

  animator.SetTrigger("Wave");
  EXPECT_TRUE(animator.GetBool("Wave"));
  frames(1);
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Wave"));
  EXPECT_FALSE(animator.GetBool("Wave"));
  // The frame that entered Wave also advanced it, so 1 + 9 frames of 0.05 s make 0.5 s.
  frames(9);  // the 0.5 s clip reaches its end on this frame
  EXPECT_EQ(waves, 1);
  EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().phase(), 1.0f) << "a one-shot holds its end";
  // The exit is taken on the frame after the end is reached, which is why the phase could still be
  // read as 1 above.
  frames(1);
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
  frames(40);
  EXPECT_EQ(waves, 1);
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
}

TEST(AnimatorParameters, WorkWithoutControllerAndKeepTheirType) {
  Engine engine;
  GameObject& go = engine.scene().Create("Buyer");
  Animator& animator = go.AddComponent<Animator>();
  EXPECT_FALSE(animator.GetBool("Move"));
  EXPECT_EQ(animator.ParameterWriteCount("Move"), 0);
  // Without a controller the first write creates the parameter and fixes its type.
  animator.SetBool("Move", true);
  animator.SetBool("Move", true);
  animator.SetFloat("Idle Blend", 0.4f);
  EXPECT_TRUE(animator.GetBool("Move"));
  EXPECT_EQ(animator.ParameterWriteCount("Move"), 2) << "unchanged values still count";
  EXPECT_FLOAT_EQ(animator.GetFloat("Idle Blend"), 0.4f);

  Log::Clear();
  animator.SetInteger("Move", 0);
  EXPECT_TRUE(animator.GetBool("Move")) << "a write of the wrong type is ignored";
  EXPECT_EQ(animator.GetInteger("Move"), 0) << "and so is a read of the wrong type";
  EXPECT_EQ(animator.ParameterWriteCount("Move"), 2);
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0],
            "Animator on \"Buyer\": parameter \"Move\" has type bool, not integer");

  // A controller added later keeps what was written and adds the rest with its defaults.
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = {{"Move", AnimatorParameterType::Bool, 0.0f},
                            {"Speed", AnimatorParameterType::Float, 1.5f}};
  animator.SetController(controller);
  // Move stays true although the controller's default is 0. Defaults are not writes, so Speed's
  // count remains 0.
  EXPECT_TRUE(animator.GetBool("Move"));
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 1.5f);
  EXPECT_EQ(animator.ParameterWriteCount("Speed"), 0);
}

// A one-state controller whose looping clip calls "Tick" at its start.
std::shared_ptr<AnimatorController> TickingController() {
  auto c = std::make_shared<AnimatorController>();
  auto tick = Clip("Tick", 1.0f, true);
  tick->AddEvent(0.0f, "Tick");
  c->states = {{"Tick", tick, 1.0f, ""}};
  return c;
}

// Handlers of one animator may act on another, so the stepping order is the order the animators
// were enabled in, whenever each got its controller; one given a controller while its object was
// inactive steps once the object is active.
TEST(AnimatorStepping, FollowsTheEnableOrderAndPicksUpLateControllers) {
  Engine engine;
  std::vector<std::string> ticks;
  GameObject& first = engine.scene().Create("First");
  GameObject& second = engine.scene().Create("Second");
  GameObject& sleeper = engine.scene().Create("Sleeper");
  sleeper.SetActive(false);
  Animator& a = first.AddComponent<Animator>();
  Animator& b = second.AddComponent<Animator>();
  Animator& c = sleeper.AddComponent<Animator>();
  // Each handler copies its animator pointer, since the loop variable is gone by the time an event
  // fires.
  for (Animator* animator : {&a, &b, &c})
    animator->BindEvent("Tick", *animator,
                        [&ticks, animator] { ticks.push_back(animator->gameObject().name); });
  // Second gets its controller before First, so stepping in controller order would give the wrong
  // sequence.
  b.SetController(TickingController());
  a.SetController(TickingController());
  c.SetController(TickingController());

  engine.Step(0.1);
  EXPECT_EQ(ticks, (std::vector<std::string>{"First", "Second"}));

  ticks.clear();
  sleeper.SetActive(true);
  // First has nothing left to play, and Second is already past its start event, so only Sleeper
  // ticks. Its clock begins with this step: 0.1 against Second's 0.2.
  a.SetController(nullptr);
  engine.Step(0.1);
  EXPECT_EQ(ticks, std::vector<std::string>{"Sleeper"});
  EXPECT_FLOAT_EQ(b.GetCurrentStateInfo().normalizedTime, 0.2f);
  EXPECT_FLOAT_EQ(c.GetCurrentStateInfo().normalizedTime, 0.1f);
}

}  // namespace
}  // namespace platform
