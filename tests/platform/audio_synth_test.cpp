#include "platform/audio_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr int kRate = 8000;

float Peak(const std::vector<float>& s) {
  float peak = 0.0f;
  for (float v : s)
    peak = std::max(peak, std::abs(v));
  return peak;
}

int RisingZeroCrossings(const std::vector<float>& s) {
  int count = 0;
  for (std::size_t i = 1; i < s.size(); ++i)
    count += s[i - 1] < 0.0f && s[i] >= 0.0f;
  return count;
}

TEST(AudioSynth, TonesHaveTheirLengthPitchAndLevel) {
  struct Case {
    Waveform wave;
    int midi;
  };
  const Case cases[] = {
      {Waveform::Sine, 69}, {Waveform::Square, 60}, {Waveform::Triangle, 72}, {Waveform::Saw, 57}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.midi);
    const std::vector<float> tone = Tone(c.wave, NoteFrequency(c.midi), 0.5f, kRate);
    EXPECT_EQ(tone.size(), 4000u);
    EXPECT_NEAR(RisingZeroCrossings(tone), NoteFrequency(c.midi) * 0.5f, 1.5f);
    EXPECT_NEAR(Peak(tone), 1.0f, 0.02f);
  }
  EXPECT_NEAR(NoteFrequency(81), 880.0f, 1e-3f);
  EXPECT_TRUE(Tone(Waveform::Sine, 440.0f, -1.0f, kRate).empty());
  EXPECT_EQ(Tone(Waveform::Noise, 0.0f, 0.1f, kRate), Tone(Waveform::Noise, 0.0f, 0.1f, kRate));
}

TEST(AudioSynth, EnvelopeRisesSettlesAndEndsSilent) {
  std::vector<float> level(kRate, 1.0f);  // one second of constant signal shows the gain curve
  ApplyEnvelope(level, {0.1f, 0.1f, 0.5f, 0.2f}, kRate);
  EXPECT_FLOAT_EQ(level.front(), 0.0f);
  EXPECT_NEAR(level[kRate / 20], 0.5f, 1e-3f) << "half way up the attack";
  EXPECT_NEAR(level[kRate / 10], 1.0f, 1e-3f) << "top of the attack";
  EXPECT_NEAR(level[kRate / 2], 0.5f, 1e-3f) << "sustain";
  EXPECT_NEAR(level[kRate * 9 / 10], 0.25f, 1e-3f) << "half way down the release";
  EXPECT_FLOAT_EQ(level.back(), 0.0f);
}

TEST(AudioSynth, ChordNeverClipsAndMixGrowsTheBuffer) {
  const int triad[] = {60, 64, 67};
  const std::vector<float> chord = Chord(triad, 0.4f, Waveform::Square, {}, kRate);
  EXPECT_EQ(chord.size(), 3200u);
  EXPECT_LE(Peak(chord), 1.0f);
  EXPECT_GT(Peak(chord), 0.3f);

  std::vector<float> mix(10, 0.0f);
  MixInto(mix, std::vector<float>(20, 0.5f), 0.001f, kRate, 2.0f);  // 8 samples in
  EXPECT_EQ(mix.size(), 28u);
  EXPECT_FLOAT_EQ(mix[7], 0.0f);
  EXPECT_FLOAT_EQ(mix[8], 1.0f);
  Normalize(mix, 0.5f);
  EXPECT_FLOAT_EQ(Peak(mix), 0.5f);
}

TEST(AudioSynth, SequenceLoopsWithoutASeam) {
  const Note notes[] = {{69, 0.0f, 0.25f}, {72, 0.9f, 0.3f}};  // the second runs 0.2 s past the end
  const std::vector<float> loop =
      Sequence(notes, Waveform::Sine, {0.0f, 0.0f, 1.0f, 0.0f}, 1.0f, kRate);
  ASSERT_EQ(loop.size(), static_cast<std::size_t>(kRate));
  // The first note covers 0..0.25 s and the second's tail wraps round to 0..0.2 s, so nothing
  // sounds from 0.25 s until the second note starts at 0.9 s.
  EXPECT_FLOAT_EQ(Peak({loop.begin() + kRate / 4 + 1, loop.begin() + kRate * 9 / 10}), 0.0f);
  // Near the start both sound, so the loop differs from the first note alone.
  const std::vector<float> first = Tone(Waveform::Sine, NoteFrequency(69), 0.25f, kRate);
  EXPECT_GT(std::abs(loop[kRate / 10] - first[kRate / 10]), 1e-3f);
}

}  // namespace
}  // namespace platform
