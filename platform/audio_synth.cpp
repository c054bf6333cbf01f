/*
 * Sounds are built as plain float buffers in stages: a waveform fills one, an envelope shapes it
 * in place, and mixing adds it to another. Chord and Sequence chain these stages for groups of
 * notes. Nothing is kept between calls, and one sound needs the same sample rate at every stage,
 * or its times no longer line up.
 */
#include "platform/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace platform {
namespace {

// Negative, zero, infinite or not-a-number times count as 0 samples, so a tone comes out empty and
// a mix offset falls back to the start.
std::size_t SampleCount(float seconds, int sampleRate) {
  if (!std::isfinite(seconds) || seconds <= 0.0f || sampleRate <= 0) return 0;
  return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * sampleRate));
}

float Wave(Waveform wave, float phase, std::uint32_t& noise) {
  switch (wave) {
    case Waveform::Sine:
      return std::sin(2.0f * std::numbers::pi_v<float> * phase);
    case Waveform::Square:
      return phase < 0.5f ? 1.0f : -1.0f;
    case Waveform::Triangle:
      return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    case Waveform::Saw:
      return 2.0f * phase - 1.0f;
    case Waveform::Noise:
      noise = noise * 1664525u + 1013904223u;
      // The top 24 bits fit a float exactly: 0..2^24 − 1 over 2^23, less 1, runs from −1 to just
      // under 1.
      return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }
  return 0.0f;
}

}  // namespace

float NoteFrequency(int midiNote) {
  return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

std::vector<float> Tone(Waveform wave, float frequency, float seconds, int sampleRate) {
  std::vector<float> samples(SampleCount(seconds, sampleRate));
  std::uint32_t noise = 1;
  double phase = 0.0;
  // At a rate of 0 this divides by zero, but the buffer is then empty and the step goes unused.
  const double step = std::isfinite(frequency) ? std::abs(frequency) / sampleRate : 0.0;
  for (float& s : samples) {
    s = Wave(wave, static_cast<float>(phase), noise);
    phase += step;
    // Keeping only the fraction holds the phase within one cycle, as Wave expects, however long
    // the tone.
    phase -= std::floor(phase);
  }
  return samples;
}

void ApplyEnvelope(std::vector<float>& samples, const Envelope& e, int sampleRate) {
  if (samples.empty() || sampleRate <= 0) return;
  const float duration = static_cast<float>(samples.size()) / sampleRate;
  const float sustain = std::clamp(e.sustain, 0.0f, 1.0f);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / sampleRate;
    float level;
    // An attack or decay of 0 fails its test, so neither divides by zero.
    if (t < e.attack) {
      level = t / e.attack;
    } else if (t < e.attack + e.decay) {
      // With sustain 0.6, halfway through the decay gives 1 − 0.4 × 0.5 = 0.8.
      level = 1.0f + (sustain - 1.0f) * (t - e.attack) / e.decay;
    } else {
      level = sustain;
    }
    // The last sample sits one step before the end, so count to the following one: it reaches 0.
    const float left = duration - t - 1.0f / sampleRate;
    if (e.release > 0.0f) level *= std::clamp(left / e.release, 0.0f, 1.0f);
    samples[i] *= level;
  }
}

void MixInto(std::vector<float>& into, const std::vector<float>& sound, float atSeconds,
             int sampleRate, float gain) {
  const std::size_t offset = SampleCount(atSeconds, sampleRate);
  if (into.size() < offset + sound.size()) into.resize(offset + sound.size(), 0.0f);
  for (std::size_t i = 0; i < sound.size(); ++i)
    into[offset + i] += sound[i] * gain;
}

void Normalize(std::vector<float>& samples, float peak) {
  float loudest = 0.0f;
  for (float s : samples)
    loudest = std::max(loudest, std::abs(s));
  if (loudest == 0.0f) return;
  for (float& s : samples)
    s *= peak / loudest;
}

std::vector<float> Chord(std::span<const int> midiNotes, float seconds, Waveform wave,
                         const Envelope& envelope, int sampleRate) {
  std::vector<float> out(SampleCount(seconds, sampleRate), 0.0f);
  if (midiNotes.empty()) return out;
  const float gain = 1.0f / static_cast<float>(midiNotes.size());
  // Each tone is as long as `out`, so mixing never grows it.
  for (int note : midiNotes)
    MixInto(out, Tone(wave, NoteFrequency(note), seconds, sampleRate), 0.0f, sampleRate, gain);
  ApplyEnvelope(out, envelope, sampleRate);
  return out;
}

std::vector<float> Sequence(std::span<const Note> notes, Waveform wave, const Envelope& envelope,
                            float loopSeconds, int sampleRate) {
  const std::size_t length = SampleCount(loopSeconds, sampleRate);
  std::vector<float> out(length, 0.0f);
  // Also keeps the remainders below from dividing by zero.
  if (length == 0) return out;
  for (const Note& note : notes) {
    std::vector<float> sound = Tone(wave, NoteFrequency(note.midi), note.duration, sampleRate);
    ApplyEnvelope(sound, envelope, sampleRate);
    // A start past the loop wraps: 5 s in a 4 s loop begins at 1 s.
    const std::size_t start = SampleCount(note.start, sampleRate) % length;
    for (std::size_t i = 0; i < sound.size(); ++i)
      out[(start + i) % length] += sound[i] * note.gain;
  }
  return out;
}

}  // namespace platform
