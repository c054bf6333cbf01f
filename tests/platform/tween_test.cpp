/*
 * Plays tweens and sequences on a real engine in fixed steps of 1/60 second and checks values,
 * callbacks and active state after known numbers of frames. The shared fixture supplies the
 * engine, an object to move and a plain float that tweens read and write through lambdas. Since
 * time advances by whole steps, a duration in seconds times 60 gives the frame to look at.
 * GoogleTest builds a new fixture for every test, so values and frame numbers carry over from none
 * before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/sequence.h"
#include "platform/tween.h"

namespace platform {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  // Declared first because members initialise in order, and the three references below reach into
  // this engine's scene.
  Engine engine;
  Scene& scene = engine.scene();
  GameObject& object = scene.Create("thing");
  Transform& transform = object.transform();
  float value = 0.0f;
  std::vector<std::string> journal;

  void Frame() { engine.Step(1.0 / 60.0); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      Frame();
  }
  // Counts from the engine's start, not from the tween's, so a callback can record the absolute
  // frame it ran on.
  int frame() { return static_cast<int>(engine.time().frameCount()); }
  Tween ValueTo(float target, float duration) {
    return Tween::To([this] { return value; }, [this](float v) { value = v; }, target, duration);
  }
  // Frames until `tween` completes, or -1 within `limit`.
  int FramesToComplete(Tween& tween, int limit = 1000) {
    // The result is an absolute frame number: a call made after 38 frames on a sequence ending at
    // frame 90 returns 90, not 52.
    int completedAt = -1;
    tween.OnComplete([&] { completedAt = frame(); });
    for (int i = 0; i < limit && completedAt < 0; ++i)
      Frame();
    return completedAt;
  }
};

struct TimingCase {
  const char* name;
  float duration;
  float delay;
  int loops;
  // (delay + duration * loops) * 60, and at least 1: even a tween without length needs one step to
  // complete. ThreePlays gives 0.5 * 3 * 60 = 90.
  int completesOnFrame;
};

class TweenTimingTest : public TweenTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(TweenTimingTest, CompletesOnTheFrameItsTimeIsUpAtItsTarget) {
  const TimingCase& c = GetParam();
  Tween tween = ValueTo(1.0f, c.duration).SetDelay(c.delay).SetLoops(c.loops).SetEase(Ease::Linear);
  EXPECT_EQ(FramesToComplete(tween), c.completesOnFrame);
  // Compared exactly, since the last step must land on the target rather than on a rounded
  // fraction of the way.
  EXPECT_EQ(value, 1.0f);
  EXPECT_FALSE(tween.IsActive());
}

INSTANTIATE_TEST_SUITE_P(Timing, TweenTimingTest,
                         ::testing::Values(TimingCase{"OneSecond", 1.0f, 0.0f, 1, 60},
                                           TimingCase{"Delayed", 1.0f, 0.5f, 1, 90},
                                           TimingCase{"ZeroDuration", 0.0f, 0.0f, 1, 1},
                                           TimingCase{"ZeroDurationDelayed", 0.0f, 0.25f, 1, 15},
                                           TimingCase{"ThreePlays", 0.5f, 0.0f, 3, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, PlaysFromTheValueItFindsWhenItsDelayEnds) {
  ValueTo(10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  Frames(10);
  EXPECT_EQ(value, 0.0f);  // nothing moves during the delay
  // Written at frame 10 of a 30 frame delay. The tween must read its start at frame 30, so 20 more
  // frames end the delay and 30 play half: 4 + 6 * 0.5 = 7. A start read at creation would give 5.
  value = 4.0f;
  Frames(20 + 30);
  EXPECT_NEAR(value, 7.0f, 1e-4f);  // half way from 4 to 10
}

TEST_F(TweenTest, DefaultEasingIsOutQuad) {
  // The returned handle is dropped and the tween still plays, so a handle does not own its tween.
  // Half way, out-quad gives 1 - (1 - 0.5)^2 = 0.75.
  ValueTo(1.0f, 1.0f);
  Frames(30);
  EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(TweenTest, DesignerCurveEasesByFractionOfTheDuration) {
  ValueTo(2.0f, 2.0f).SetEase(AnimationCurve::EaseInOut());
  Frames(30);
  // 30 frames are 0.5 s of 2 s, a fraction of 0.25. The curve gives 3 * 0.25^2 - 2 * 0.25^3 =
  // 0.15625, scaled by the target of 2.
  EXPECT_NEAR(value, 2.0f * 0.15625f, 1e-4f);
  Frames(30);
  EXPECT_NEAR(value, 1.0f, 1e-4f);
}

TEST_F(TweenTest, KillWithCompletionJumpsToTheEndAndWithoutStopsWhereItIs) {
  for (const bool complete : {true, false}) {
    value = 0.0f;
    int completions = 0;
    Tween tween = ValueTo(8.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Frames(15);
    tween.Kill(complete);
    const float atKill = value;
    // Longer than the 45 frames the tween had left, so one that was still running would show up as
    // a changed value.
    Frames(60);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(value, atKill) << "moved after the kill";
    // Without completion the value stays at a quarter of the way: 8 * 15 / 60 = 2.
    EXPECT_EQ(value, complete ? 8.0f : 2.0f);
    EXPECT_EQ(completions, complete ? 1 : 0);
  }
}

TEST_F(TweenTest, CompletingADelayedTweenAndKillingFromItsOwnCallbacksIsSafe) {
  int completions = 0;
  Tween waiting = ValueTo(3.0f, 1.0f).SetDelay(5.0f).OnComplete([&] { ++completions; });
  waiting.Complete();
  EXPECT_EQ(value, 3.0f);
  // Declared before it is assigned because the callbacks capture it by reference and use it once
  // frames run.
  Tween self;
  // The first update completes the tween, whose completion callback kills it again. That inner
  // kill must not complete it a second time: the total of 2 is one for this tween and one for the
  // delayed one.
  self = ValueTo(9.0f, 1.0f).OnUpdate([&] { self.Kill(true); }).OnComplete([&] {
    ++completions;
    self.Kill(true);
  });
  Frames(2);
  EXPECT_EQ(value, 9.0f);
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, FromTweenShowsItsStartAtOnceAndReturnsToTheValueItFound) {
  transform.SetLocalPosition({1.0f, 10.0f, 2.0f});
  Tween::LocalMoveAxis(transform, Axis::Y, 50.0f, 0.2f).From();
  // Checked before any frame has run: From() applies the start itself, and the other two axes keep
  // their values.
  EXPECT_EQ(transform.localPosition(), Vec3(1.0f, 50.0f, 2.0f));
  Frame();
  EXPECT_GT(transform.localPosition().y, 10.0f);
  Frames(11);
  EXPECT_EQ(transform.localPosition(), Vec3(1.0f, 10.0f, 2.0f));
}

// The counter's jump: a second increase completes the first jump, so the new from-tween returns
// to the rest height rather than to wherever the first one had got to.
TEST_F(TweenTest, CompletingARunningFromTweenBeforeTheNextKeepsTheRestValue) {
  transform.SetLocalPosition({0.0f, 10.0f, 0.0f});
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  const Color green{0.166f, 1.0f, 0.07f, 1.0f};
  const auto jump = [&] {
    return std::vector<Tween>{
        Tween::LocalMoveAxis(transform, Axis::Y, 50.0f, 0.2f).From(),
        Tween::To([&] { return color; }, [&](Color c) { color = c; }, green, 0.2f).From()};
  };
  auto first = jump();
  Frames(4);
  // Only 4 of the 12 frames have played, so y is still off its rest height. Completing puts it
  // back at 10, which the next jump then reads as its end.
  for (Tween& t : first)
    t.Kill(true);
  EXPECT_EQ(transform.localPosition().y, 10.0f);
  EXPECT_EQ(color, Color(1.0f));
  jump();
  Frames(12);
  EXPECT_EQ(transform.localPosition().y, 10.0f);
  EXPECT_EQ(color, Color(1.0f));
}

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  // The frame on a boundary belongs to the next play: at frame 60 Restart already reads 0, while
  // Yoyo reads 4, where its backward play begins. After the last play the value holds.
  std::vector<float> expected;  // every 15 frames (a quarter play); a new play starts at 0
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, PlaysEachLoopInTurn) {
  const LoopCase& c = GetParam();
  ValueTo(4.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
  std::vector<float> seen;
  for (std::size_t i = 0; i < c.expected.size(); ++i) {
    Frames(15);
    seen.push_back(value);
  }
  ASSERT_EQ(seen.size(), c.expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i)
    EXPECT_NEAR(seen[i], c.expected[i], 1e-4f) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoopTest,
    ::testing::Values(LoopCase{"Restart", 2, LoopType::Restart, {1, 2, 3, 0, 1, 2, 3, 4, 4, 4}},
                      LoopCase{"Yoyo", 2, LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0, 0, 0}},
                      LoopCase{"YoyoForever",
                               -1,
                               LoopType::Yoyo,
                               {1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, EndlessYoyoNeverCompletesButCompletesOnKillAtItsTarget) {
  Tween pulse = Tween::Scale(transform, Vec3(0.16f), 0.33f).SetLoops(-1, LoopType::Yoyo);
  EXPECT_EQ(FramesToComplete(pulse, 2000), -1);
  EXPECT_TRUE(pulse.IsActive());
  pulse.Kill(true);  // 2000 frames end inside play 101, a backward one
  // Completing means the target, even though the backward play was heading for the starting scale.
  // A play lasts 0.33 * 60 = 19.8 frames, and 2000 / 19.8 is just over 101.
  EXPECT_EQ(transform.localScale(), Vec3(0.16f));
}

TEST_F(TweenTest, OwnerLeavingTheHierarchyKillsWithoutCompletion) {
  GameObject& owner = scene.Create("owner");
  scene.Create("child", &owner.transform());
  int completions = 0;
  Tween tween = ValueTo(1.0f, 1.0f).SetOwner(owner).OnComplete([&] { ++completions; });
  Frames(10);
  owner.SetActive(false);
  const float atStop = value;
  Frames(1);
  // Activating the owner again must not revive the tween; the 100 frames that follow would be
  // ample for the 50 it had left.
  owner.SetActive(true);
  Frames(100);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(value, atStop);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensQuietly) {
  GameObject& doomed = scene.Create("doomed");
  int calls = 0;
  Tween move = Tween::Move(doomed.transform(), Vec3(5.0f), 1.0f).OnComplete([&] { ++calls; });
  // Its delay ends at frame 30, long after the target is gone, so it has to be dropped while still
  // waiting.
  Tween delayed = Tween::Scale(doomed.transform(), Vec3(2.0f), 1.0f).SetDelay(0.5f);
  int sets = 0;
  // The lambdas touch only the fixture's float, so SetTarget is what ties this tween to the
  // object's life.
  ValueTo(1.0f, 1.0f).OnUpdate([&] { ++sets; }).SetTarget(doomed);
  Frames(5);
  scene.Destroy(doomed);
  Frames(100);
  EXPECT_EQ(sets, 6);  // the object lasts until the end of the next frame
  // Completing or killing through a handle whose tween has ended must do nothing, hence no
  // completion call below.
  move.Complete();
  delayed.Kill(true);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(engine.Get<Tweens>().activeCount(), 0u);
}

TEST_F(TweenTest, KillAllEndsTheTweensOwnedByOrTargetingAnObject) {
  GameObject& other = scene.Create("other");
  Tween owned = ValueTo(1.0f, 1.0f).SetOwner(object);
  Tween targeting = Tween::ScaleAxis(transform, Axis::X, 3.0f, 1.0f);
  Tween unrelated = Tween::Scale(other.transform(), Vec3(3.0f), 1.0f);
  Frame();
  // Returns how many tweens it ended. A tween on the object's transform counts as targeting the
  // object.
  EXPECT_EQ(engine.Get<Tweens>().KillAll(object), 2);
  EXPECT_FALSE(owned.IsActive());
  EXPECT_FALSE(targeting.IsActive());
  EXPECT_TRUE(unrelated.IsActive());
}

TEST_F(TweenTest, DelayedEmptySequenceIsAOneShotTimer) {
  Sequence timer = Sequence::Create();
  timer.SetDelay(0.5f);
  // With no pieces the sequence has no length, so it completes as its delay ends: 0.5 * 60 = 30.
  EXPECT_EQ(FramesToComplete(timer), 30);
  Frames(60);
  EXPECT_FALSE(timer.IsActive());
}

TEST_F(TweenTest, SequenceLaysPiecesIntervalsAndCallbacksOnOneTimeline) {
  float other = 0.0f;
  Sequence seq = Sequence::Create();
  // Times on the line: the first piece runs 0 to 0.5 with the joined one beside it from 0 to 0.25,
  // the interval lasts to 0.75, the callback sits there (frame 45), and the last piece runs to 1.0
  // (frame 60). The inserted piece spans 0.9 to 1.0 and so does not lengthen the whole.
  seq.Append(ValueTo(1.0f, 0.5f).SetEase(Ease::Linear))
      .Join(Tween::To([&] { return other; }, [&](float v) { other = v; }, 2.0f, 0.25f))
      .AppendInterval(0.25f)
      .AppendCallback([&] { journal.push_back("cue@" + std::to_string(frame())); })
      .Append(ValueTo(3.0f, 0.25f).SetEase(Ease::Linear))
      .Insert(0.9f, Tween::To([&] { return other; }, [&](float v) { other = v; }, 5.0f, 0.1f));
  seq.OnComplete([&] { journal.push_back("done@" + std::to_string(frame())); });
  Frames(15);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  EXPECT_EQ(other, 2.0f);
  Frames(30);
  EXPECT_NEAR(value, 1.0f, 1e-4f);  // the interval held the first piece at its end
  Frames(15);
  EXPECT_EQ(value, 3.0f);
  Frames(10);
  EXPECT_EQ(other, 5.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"cue@45", "done@60"}));
}

// The tap animation: two tweens of one value in turn; the second starts from where the first
// ended, read when the sequence reaches it.
TEST_F(TweenTest, SequencePiecesReadTheirStartWhenReached) {
  transform.SetLocalScale(Vec3(1.0f));
  Sequence seq = Sequence::Create();
  seq.Append(Tween::Scale(transform, Vec3(0.5f), 0.25f).SetEase(Ease::Linear))
      .Append(Tween::Scale(transform, Vec3(1.0f), 0.25f).SetEase(Ease::Linear));
  Frames(15);
  EXPECT_NEAR(transform.localScale().x, 0.5f, 1e-5f);
  // 8 of 15 frames into the second piece: 0.5 + 0.5 * 8 / 15 is about 0.77, between both ends.
  Frames(8);
  EXPECT_LT(transform.localScale().x, 1.0f);
  EXPECT_GT(transform.localScale().x, 0.5f);
  Frames(7);
  EXPECT_EQ(transform.localScale(), Vec3(1.0f));
}

TEST_F(TweenTest, RestartingSequenceRewindsItsPiecesAndRefiresCallbacks) {
  int cues = 0;
  Sequence seq = Sequence::Create();
  seq.AppendCallback([&] { ++cues; })
      .Append(ValueTo(2.0f, 0.25f).SetEase(Ease::Linear))
      .Append(ValueTo(6.0f, 0.25f).SetEase(Ease::Linear));
  seq.SetLoops(3, LoopType::Restart);
  Frames(30 + 8);  // just into the second play
  // 8 frames into the second play the first piece runs again from its recorded start of 0: 2 * (8
  // / 60) / 0.25 = 1.0667.
  EXPECT_NEAR(value, 1.0667f, 1e-3f);
  EXPECT_EQ(FramesToComplete(seq), 90);
  EXPECT_EQ(value, 6.0f);
  EXPECT_EQ(cues, 3);
}

TEST_F(TweenTest, YoyoSequencePlaysItsPiecesBackwards) {
  Sequence seq = Sequence::Create();
  seq.Append(ValueTo(2.0f, 0.25f).SetEase(Ease::Linear))
      .Append(ValueTo(6.0f, 0.25f).SetEase(Ease::Linear));
  seq.SetLoops(2, LoopType::Yoyo);
  Frames(30);
  EXPECT_NEAR(value, 6.0f, 1e-4f);
  Frames(8);  // back through the second piece, from 6 toward its start at 2
  // About 3.87. The piece keeps the start of 2 it read on the way forward, and the first piece
  // likewise returns to 0 at frame 60.
  EXPECT_NEAR(value, 2.0f + 4.0f * (0.25f - 8.0f / 60.0f) / 0.25f, 1e-3f);
  EXPECT_EQ(FramesToComplete(seq), 60);
  EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, NestedTweensBelongToTheirSequence) {
  Tween piece = ValueTo(1.0f, 1.0f);
  Sequence seq = Sequence::Create();
  seq.Append(piece);
  // A kill on a nested piece is ignored; killing the sequence is what ends it, as the checks after
  // seq.Kill() show.
  piece.Kill();
  Frames(30);
  EXPECT_TRUE(piece.IsActive());
  EXPECT_GT(value, 0.0f);
  seq.Kill();
  EXPECT_FALSE(piece.IsActive());
  const float atKill = value;
  Frames(60);
  EXPECT_EQ(value, atKill);
}

}  // namespace
}  // namespace platform
