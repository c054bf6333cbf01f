#pragma once

#include <span>
#include <vector>

namespace platform {

// Small synthesiser for the game's sounds, which are made in code rather than shipped as files.
// Everything works on mono float samples in −1..1.
enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// Attack, decay and release in seconds; sustain as a level 0..1. The release takes the last
// `release` seconds of a sound down to silence, so sounds end without a click.
struct Envelope {
  float attack = 0.01f;
  float decay = 0.1f;
  float sustain = 0.6f;
  float release = 0.1f;
};

// MIDI numbering: 69 is the A at 440 Hz, 60 middle C.
float NoteFrequency(int midiNote);

// A raw tone at full level, round(seconds × sampleRate) samples long. Noise is the same on every
// call, so builds sound alike.
std::vector<float> Tone(Waveform wave, float frequency, float seconds, int sampleRate);
void ApplyEnvelope(std::vector<float>& samples, const Envelope& envelope, int sampleRate);
// Adds sound × gain into `into` from atSeconds on, growing `into` when the sound runs past it.
void MixInto(std::vector<float>& into, const std::vector<float>& sound, float atSeconds,
             int sampleRate, float gain = 1.0f);
// Scales so the loudest sample reaches peak (silence stays silent).
void Normalize(std::vector<float>& samples, float peak = 0.9f);

// Notes sounding together, each at 1 ÷ count, with one envelope: never louder than 1.
std::vector<float> Chord(std::span<const int> midiNotes, float seconds, Waveform wave,
                         const Envelope& envelope, int sampleRate);

struct Note {
  int midi;
  float start;     // seconds
  float duration;  // seconds
  float gain = 1.0f;
};
// A loop exactly loopSeconds long; a note running past the end carries on at the start, so the
// loop repeats without a seam.
std::vector<float> Sequence(std::span<const Note> notes, Waveform wave, const Envelope& envelope,
                            float loopSeconds, int sampleRate);

}  // namespace platform
