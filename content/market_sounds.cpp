#include "content/market_sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "content/celebration.h"
#include "platform/audio_clip.h"

namespace market::sounds {
namespace {

constexpr int kRate = 22050;

struct Note {
  float start, length, hertz, volume;
};

float Midi(int note) {
  return 440.0f * std::pow(2.0f, (note - 69) / 12.0f);
}

// A cheap stand-in for tanh (a Padé approximant that reaches ±1 at ±3 and stays there): it keeps
// chords from clipping harshly without a libm call for every sample.
float SoftClip(float x) {
  const float c = std::clamp(x, -3.0f, 3.0f);
  return c * (27.0f + c * c) / (27.0f + 9.0f * c * c);
}

std::size_t SampleCount(float seconds) {
  return static_cast<std::size_t>(seconds * kRate);
}

// Soft square-ish tones with a quick attack and an exponential fade, mixed into one buffer.
std::vector<float> Render(float seconds, const std::vector<Note>& notes) {
  std::vector<float> samples(SampleCount(seconds), 0.0f);
  for (const Note& n : notes) {
    const auto first = static_cast<std::size_t>(n.start * kRate);
    const auto count = static_cast<std::size_t>(n.length * kRate);
    // The sine turns by one fixed rotation a sample, the fade shrinks by one factor, and the
    // overtones come from the fundamental by the multiple-angle identities: no trigonometry in the
    // loop keeps start-up quick on a phone. The rotation runs in double so a note stays in tune.
    const double step = 2.0 * std::numbers::pi * n.hertz / kRate;
    const double turnCos = std::cos(step), turnSin = std::sin(step);
    double cosine = 1.0, sine = 0.0;
    const float decay = std::exp(-3.0f / (n.length * kRate));
    float fade = 1.0f;
    for (std::size_t i = 0; i < count && first + i < samples.size(); ++i, fade *= decay) {
      const auto s1 = static_cast<float>(sine);
      const float s3 = s1 * s1 * s1;
      const float third = 3.0f * s1 - 4.0f * s3;
      const float fifth = 16.0f * s3 * s1 * s1 - 20.0f * s3 + 5.0f * s1;
      const float tone = s1 + 0.3f * third + 0.12f * fifth;
      const float attack = std::min(1.0f, static_cast<float>(i) / (0.01f * kRate));
      samples[first + i] += n.volume * tone * attack * fade;
      const double turned = cosine * turnCos - sine * turnSin;
      sine = sine * turnCos + cosine * turnSin;
      cosine = turned;
    }
  }
  for (float& s : samples)
    s = SoftClip(s);
  return samples;
}

// Made when a sound device first reads it, not when the level is built.
std::shared_ptr<const platform::AudioClip> Clip(std::string name, float seconds,
                                                std::vector<Note> notes) {
  return std::make_shared<const platform::AudioClip>(
      std::move(name), SampleCount(seconds), kRate,
      [seconds, notes = std::move(notes)] { return Render(seconds, notes); });
}

// Eight bars of a cheerful I–vi–IV–V tune over a walking bass; 16 s, seamless as a loop.
std::shared_ptr<const platform::AudioClip> Music() {
  constexpr float kBeat = 0.25f;
  const int roots[] = {60, 57, 53, 55};
  const int melody[] = {76, 79, 81, 79, 76, 74, 72, 74, 72, 76, 77, 76, 74, 72, 71, 74,
                        76, 79, 81, 84, 81, 79, 76, 74, 72, 74, 76, 72, 71, 72, 74, 79};
  std::vector<Note> notes;
  for (int bar = 0; bar < 8; ++bar) {
    const int root = roots[bar % 4];
    for (int beat = 0; beat < 4; ++beat) {
      const float at = (bar * 4 + beat) * kBeat * 2.0f;
      notes.push_back({at, 0.45f, Midi(root - 12 + (beat % 2) * 7), 0.22f});
      notes.push_back({at + kBeat, 0.2f, Midi(root + 4 - (root == 57 ? 1 : 0)), 0.08f});
    }
  }
  for (int i = 0; i < 32; ++i)
    notes.push_back({i * kBeat * 2.0f, 0.4f, Midi(melody[i]), 0.14f});
  return Clip("Market Tune", 16.0f, std::move(notes));
}

std::shared_ptr<const platform::AudioClip> Coin(int variant) {
  const float base = Midi(88 + variant * 2);
  return Clip("Coin " + std::to_string(variant), 0.25f,
              {{0.0f, 0.07f, base, 0.5f}, {0.06f, 0.18f, base * 1.335f, 0.45f}});
}

std::shared_ptr<const platform::AudioClip> Chime() {
  return Clip("Chime", 0.6f,
              {{0.0f, 0.3f, Midi(72), 0.4f},
               {0.08f, 0.3f, Midi(76), 0.4f},
               {0.16f, 0.44f, Midi(79), 0.45f}});
}

// A bright run up a major chord over a low root, ending on a held top note with a sparkle:
// what the market growing sounds like.
std::shared_ptr<const platform::AudioClip> Fanfare() {
  return Clip("Fanfare", 1.1f,
              {{0.0f, 0.5f, Midi(60), 0.3f},
               {0.0f, 0.12f, Midi(72), 0.3f},
               {0.09f, 0.12f, Midi(76), 0.3f},
               {0.18f, 0.12f, Midi(79), 0.3f},
               {0.27f, 0.8f, Midi(84), 0.34f},
               {0.27f, 0.8f, Midi(76), 0.18f},
               {0.4f, 0.3f, Midi(91), 0.12f},
               {0.5f, 0.3f, Midi(96), 0.08f}});
}

}  // namespace

std::shared_ptr<SoundHolder> MarketSounds() {
  auto holder = std::make_shared<SoundHolder>();
  holder->soundPacks = {
      {"Background Music", {{Music(), 0.35f}}},
      {"Money", {{Coin(0), 0.6f}, {Coin(1), 0.6f}, {Coin(2), 0.6f}}},
      {"Buy", {{Chime(), 0.8f}}},
      {Celebration::kSoundPack, {{Fanfare(), 0.55f}}},
  };
  return holder;
}

}  // namespace market::sounds
