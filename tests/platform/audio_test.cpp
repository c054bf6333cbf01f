/*
 * Plays clips through an AudioSource on a null device and checks the voices that device holds
 * against the state of the source. Clips are samples plus a rate, so their length is known and
 * playback can be followed by stepping the engine. Field changes on a playing source are picked up
 * by the next step, while Play, Stop, SetTime and deactivating the object act at once. Later tests
 * swap the device or render samples on demand.
 */
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/log.h"

namespace platform {
namespace {

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() { source.clip = clip; }

  // The cast is unchecked, so the installed device must be a NullAudioDevice or derive from it.
  const NullAudioDevice& device() {
    return static_cast<const NullAudioDevice&>(Audio::Current().device());
  }
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i)
      engine.Step(dt);
  }

  Engine engine;
  // 0.4 s at a low sample rate keeps the test light.
  std::shared_ptr<AudioClip> clip =
      std::make_shared<AudioClip>("Money", std::vector<float>(400, 0.1f), 1000);
  GameObject& player = engine.scene().Create("AudioPlayer");
  AudioSource& source = player.AddComponent<AudioSource>();
};

TEST_F(AudioTest, OneShotEndsAfterLengthOverPitchInRealTime) {
  struct Case {
    const char* what;
    float pitch;
    float timeScale;
    double dt;
  };
  const Case cases[] = {
      {"normal pitch", 1.0f, 1.0f, 1.0 / 60.0}, {"higher pitch", 1.1f, 1.0f, 1.0 / 60.0},
      {"lower pitch", 0.9f, 1.0f, 1.0 / 60.0},  {"double pitch, long frames", 2.0f, 1.0f, 0.05},
      {"half pitch", 0.5f, 1.0f, 1.0 / 30.0},   {"game paused", 1.0f, 0.0f, 1.0 / 60.0},
      {"game slowed", 1.0f, 0.25f, 1.0 / 60.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.time().SetTimeScale(c.timeScale);
    source.pitch = c.pitch;
    source.Play();
    // At pitch 1.1, 0.4 / 1.1 * 60 is 21.8, so 22 frames; after 21 the time is 0.385 and the
    // source still plays. Two frames follow, not one, because the end can fall exactly on a frame,
    // where rounding decides. The time scale is left out of the formula because it must not affect
    // the sound.
    const int frames = static_cast<int>(std::ceil(0.4 / c.pitch / c.dt));
    Frames(frames - 1, c.dt);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), (frames - 1) * c.dt * c.pitch, 1e-4);
    EXPECT_EQ(device().voices().size(), 1u);
    Frames(2, c.dt);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    EXPECT_TRUE(device().voices().empty());
  }
}

TEST_F(AudioTest, LoopingSourcePlaysOnAndWrapsItsTime) {
  source.loop = true;
  source.pitch = 1.3f;
  source.Play();
  Frames(600);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_GE(source.time(), 0.0f);
  EXPECT_LT(source.time(), clip->length());
  // Ten seconds at pitch 1.3 are 13 s of clip, and 13 modulo 0.4 is 0.2: the middle of the clip,
  // where a small rounding error cannot tip the time over the wrap.
  EXPECT_NEAR(source.time(), std::fmod(600.0 / 60.0 * 1.3, 0.4), 1e-3);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(device().voices().empty());
}

TEST_F(AudioTest, DeviceHearsChangesAndLosesVoicesOfStoppedSources) {
  source.loop = true;
  source.volume = 0.5f;
  source.Play();
  ASSERT_EQ(device().voices().size(), 1u);
  EXPECT_FLOAT_EQ(device().voices().begin()->second.volume, 0.5f);
  // Neither value can be used as it is: on the next step the device gets the volume limited to 1
  // and the NaN pitch replaced by 1.
  source.volume = 7.0f;
  source.pitch = std::nanf("");
  Frames(1);
  EXPECT_FLOAT_EQ(device().voices().begin()->second.volume, 1.0f);
  EXPECT_FLOAT_EQ(device().voices().begin()->second.pitch, 1.0f);

  player.SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(device().voices().empty());
  player.SetActive(true);
  source.Play();
  // After the step player and source are gone, so the checks go through the device and the playing
  // count alone.
  engine.scene().Destroy(player);
  Frames(1);
  EXPECT_TRUE(device().voices().empty());
  EXPECT_EQ(Audio::Current().playingCount(), 0);
}

TEST_F(AudioTest, NewClipWhilePlayingStopsTheOldOne) {
  source.Play();
  source.clip = std::make_shared<AudioClip>("Buy", std::vector<float>(2000, 0.0f), 1000);
  // The swap is noticed on this step, long before the old clip's 0.4 s are up, and the new clip
  // does not start by itself.
  Frames(1);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(device().voices().empty());
}

TEST_F(AudioTest, PlayNeedsAClipAndAnEnabledSource) {
  source.clip.reset();
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  source.clip = clip;
  source.SetEnabled(false);
  Log::Clear();
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Log::Lines().size(), 1u);
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheObjectComesUp) {
  GameObject& music = engine.scene().Create("Music");
  // Inactive during setup, so that clip and playOnAwake are in place when the object comes up.
  music.SetActive(false);
  AudioSource& s = music.AddComponent<AudioSource>();
  s.clip = clip;
  s.playOnAwake = true;
  EXPECT_FALSE(s.isPlaying());
  music.SetActive(true);
  EXPECT_TRUE(s.isPlaying());
}

// Stands in for the real back end and remembers where it was last told to start.
class CountingDevice : public NullAudioDevice {
 public:
  void StartVoice(AudioVoiceId voice, std::shared_ptr<const AudioClip> clip, float offset,
                  const AudioVoiceSettings& settings) override {
    lastOffset = offset;
    NullAudioDevice::StartVoice(voice, std::move(clip), offset, settings);
  }
  // Records every call without filtering, so a repeated one would show as an extra entry.
  void SetPaused(bool paused) override { pauses.push_back(paused); }
  float lastOffset = -1.0f;
  std::vector<bool> pauses;
};

// A hidden tab pauses the sound; a device that arrives meanwhile (the page's sound starts late)
// must start paused too, and a repeated call is no new change.
TEST_F(AudioTest, PauseReachesTheDeviceAndOneInstalledWhilePaused) {
  auto first = std::make_unique<CountingDevice>();
  // The reference outlives the move because audio then owns the device; it is not read once the
  // second device is installed.
  CountingDevice& before = *first;
  Audio& audio = Audio::Current();
  audio.SetDevice(std::move(first));
  audio.SetPaused(true);
  audio.SetPaused(true);
  EXPECT_EQ(before.pauses, std::vector<bool>{true});
  auto second = std::make_unique<CountingDevice>();
  CountingDevice& after = *second;
  audio.SetDevice(std::move(second));
  EXPECT_EQ(after.pauses, std::vector<bool>{true});
  audio.SetPaused(false);
  EXPECT_EQ(after.pauses, (std::vector<bool>{true, false}));
  EXPECT_FALSE(audio.paused());
}

TEST_F(AudioTest, PlayingVoicesMoveToANewDeviceAndSeekingRestartsThem) {
  source.Play();
  Frames(6);
  auto owned = std::make_unique<CountingDevice>();
  CountingDevice& counting = *owned;
  Audio::Current().SetDevice(std::move(owned));
  EXPECT_EQ(counting.voices().size(), 1u);
  // Six frames are 0.1 s, so the new device takes the voice over there and not from the start.
  EXPECT_NEAR(counting.lastOffset, 0.1f, 1e-4f);
  source.SetTime(0.3f);
  EXPECT_EQ(counting.voices().size(), 1u);
  EXPECT_FLOAT_EQ(counting.lastOffset, 0.3f);
  Frames(7);
  EXPECT_FALSE(source.isPlaying()) << "0.3 + 7/60 passes 0.4";
}

TEST(AudioClipLength, IsSamplesOverRate) {
  EXPECT_FLOAT_EQ(AudioClip("a", std::vector<float>(22050), 44100).length(), 0.5f);
  Log::Clear();
  // A length of 1 s for 44100 samples shows that a rate of 0 is replaced by 44100, with one log
  // line.
  EXPECT_FLOAT_EQ(AudioClip("b", std::vector<float>(44100), 0).length(), 1.0f);
  EXPECT_EQ(Log::Lines().size(), 1u);
}

TEST_F(AudioTest, RenderedClipIsMadeOnceWhenFirstReadAndNeverByTheNullDevice) {
  int renders = 0;
  source.clip = std::make_shared<AudioClip>("Tune", 300, 1000, [&renders] {
    ++renders;
    return std::vector<float>(300, 0.2f);
  });
  EXPECT_FLOAT_EQ(source.clip->length(), 0.3f) << "known before the samples exist";
  source.Play();
  // 30 frames are 0.5 s, past the end of the 0.3 s clip, so a whole playback passes without a
  // render.
  Frames(30);
  EXPECT_EQ(renders, 0) << "the null device plays by the clock alone";
  EXPECT_FLOAT_EQ(source.clip->samples().at(299), 0.2f);
  source.clip->samples();
  EXPECT_EQ(renders, 1);
}

TEST(AudioClipRender, KeepsThePromisedLengthWhateverTheRenderGives) {
  struct Case {
    const char* what;
    AudioClip::Render render;
    float last;  // the fourth sample
    std::size_t logLines;
  };
  const Case cases[] = {
      {"too short: padded with silence", [] { return std::vector<float>(2, 0.5f); }, 0.0f, 1},
      {"too long: cut", [] { return std::vector<float>(9, 0.5f); }, 0.5f, 1},
      {"no render: silence", nullptr, 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::Clear();
    // Four samples are promised. Two rendered ones leave the fourth at 0, nine are cut so that it
    // is 0.5, and no render gives zeros without a log line. samples() is called twice, yet a
    // mismatch is logged once.
    const AudioClip clip("Clip", 4, 1000, c.render);
    EXPECT_EQ(clip.samples().size(), 4u);
    EXPECT_EQ(clip.samples().back(), c.last);
    EXPECT_EQ(Log::Lines().size(), c.logLines);
  }
}

}  // namespace
}  // namespace platform
