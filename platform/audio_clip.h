#pragma once

#include <string>
#include <vector>

namespace platform {

// A sound as mono float samples in −1..1, made in code by the content's synthesiser. Shared
// read-only by the sources that play it and by the audio device.
class AudioClip {
 public:
  static constexpr int kDefaultSampleRate = 44100;

  // A sample rate below 1 is logged and replaced by the default.
  AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const { return samples_; }
  int sampleRate() const { return sampleRate_; }
  // Seconds at pitch 1.
  float length() const { return static_cast<float>(samples_.size()) / sampleRate_; }

 private:
  std::string name_;
  std::vector<float> samples_;
  int sampleRate_;
};

}  // namespace platform
