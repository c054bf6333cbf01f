#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/callback.h"

namespace platform {

// A sound as mono float samples in −1..1, made in code by the content's synthesiser. Shared
// read-only by the sources that play it and by the audio device.
class AudioClip {
 public:
  static constexpr int kDefaultSampleRate = 44100;
  using Render = Callback<std::vector<float>()>;

  // A sample rate below 1 is logged and replaced by the default.
  AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);
  // A clip of sampleCount samples that render() makes the first time they are read. Only a sound
  // device reads them, so a long synthesized tune costs nothing at start-up, and nothing at all
  // where no device plays it.
  AudioClip(std::string name, std::size_t sampleCount, int sampleRate, Render render);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const;
  std::size_t sampleCount() const { return sampleCount_; }
  int sampleRate() const { return sampleRate_; }
  // Seconds at pitch 1.
  float length() const { return static_cast<float>(sampleCount_) / sampleRate_; }

 private:
  std::string name_;
  std::size_t sampleCount_;
  int sampleRate_;
  // Empty once the samples are made.
  mutable Render render_;
  mutable std::vector<float> samples_;
};

}  // namespace platform
