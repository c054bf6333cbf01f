/*
 * Plays sound packs by name in a full market world and inspects the audio sources that result.
 * Some tests read the returned source directly; others compare the number of players before and
 * after, which shows whether one was created or removed as time runs on. The last test calls
 * nothing itself and looks for the music that the world starts.
 */
#include <gtest/gtest.h>

#include "platform/audio_source.h"
#include "tests/core/market_world.h"

namespace market {
namespace {

using testing::MarketWorld;

constexpr auto Clip = MarketWorld::Clip;

class SoundHolderTest : public ::testing::Test {
 protected:
  MarketWorld world;
  SoundHolder& sounds() { return *world.sounds; }
  int Players() { return world.AudioPlayers(/*countDestroyed=*/true); }
};

TEST_F(SoundHolderTest, PacksAreFoundByTheirExactNameOnly) {
  auto first = Clip(0.5f);
  sounds().soundPacks = {{"money", {{Clip(0.5f)}}},
                         {"Money ", {{Clip(0.5f)}}},
                         {"Money", {{first}}},
                         {"Money", {{Clip(0.5f)}}}};
  // If either "Money" pack could be picked with equal chance, five plays would all hit the first
  // only once in 32 runs.
  for (int i = 0; i < 5; ++i) {
    platform::Ref<platform::AudioSource> played = sounds().PlayFromSoundPack("Money", false);
    ASSERT_TRUE(played);
    EXPECT_EQ(played->clip, first) << "only the first pack of a name ever plays";
  }
  EXPECT_FALSE(sounds().PlayFromSoundPack("MONEY", false));
}

TEST_F(SoundHolderTest, NothingPlaysWithoutAPackVariantOrClip) {
  // "Empty" has no variants at all, while "Silent" has one whose clip is null.
  sounds().soundPacks = {{"Empty", {}}, {"Silent", {{nullptr, 1.0f}}}};
  const int before = Players();
  for (const char* name : {"Missing", "Empty", "Silent"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(sounds().PlayFromSoundPack(name, false));
  }
  EXPECT_EQ(Players(), before);
}

TEST_F(SoundHolderTest, PlayerSitsOnTheCameraWithAVariedPitch) {
  sounds().soundPacks = {{"Buy", {{Clip(0.4f), 0.7f}}}};
  // Both start outside the expected range on the wrong side, so the first pitch replaces them.
  float lowest = 2.0f, highest = 0.0f;
  for (int i = 0; i < 200; ++i) {
    platform::Ref<platform::AudioSource> source = sounds().PlayFromSoundPack("Buy", false);
    ASSERT_TRUE(source);
    lowest = std::min(lowest, source->pitch);
    highest = std::max(highest, source->pitch);
    EXPECT_FLOAT_EQ(source->volume, 0.7f);
    EXPECT_FALSE(source->loop);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->transform().parent(), &platform::Camera::main()->transform());
    EXPECT_EQ(source->transform().localPosition(), platform::Vec3(0.0f));
  }
  EXPECT_GE(lowest, 0.9f);
  EXPECT_LE(highest, 1.1f);
  // With pitches spread evenly over 0.9 to 1.1, a quarter fall below 0.95, so 200 plays
  // practically cannot miss that part.
  EXPECT_LT(lowest, 0.95f) << "the pitch does vary";
  EXPECT_GT(highest, 1.05f);
}

TEST_F(SoundHolderTest, OneShotsGoWhenTheirClipEndsLoopsStay) {
  sounds().soundPacks = {{"Buy", {{Clip(0.4f)}}}, {"Tune", {{Clip(0.4f)}}}};
  const int before = Players();
  sounds().PlayFromSoundPack("Buy", false);
  sounds().PlayFromSoundPack("Tune", true);
  EXPECT_EQ(Players(), before + 2);
  // At pitch 1.1 the 0.4 s clip would last 0.364 s and at 0.9 0.444 s, so checks at 0.35 s and
  // 0.45 s hold for any pitch in the range.
  world.Run(0.35f);
  EXPECT_EQ(Players(), before + 2);
  world.Run(0.1f);
  EXPECT_EQ(Players(), before + 1);
  world.Run(2.0f);
  EXPECT_EQ(Players(), before + 1) << "a looping player is never removed";
}

TEST(BackgroundMusicTest, StartsLoopingWhenTheGameManagerComesUp) {
  MarketWorld world([](const MarketWorld::Parts& parts) {
    parts.sounds.soundPacks = {{"Background Music", {{Clip(0.5f), 0.4f}}}};
  });
  // Two seconds is four times the clip's length, so a source that did not loop would have ended by
  // now.
  world.Run(2.0f);
  auto* music = world.engine.scene().FindObjectOfType<platform::AudioSource>();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->loop);
  EXPECT_TRUE(music->isPlaying());
}

}  // namespace
}  // namespace market
