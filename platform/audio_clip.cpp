#include "platform/audio_clip.h"

#include "platform/log.h"

namespace platform {
namespace {

int CheckedRate(int rate, const std::string& name) {
  if (rate >= 1) return rate;
  Log::Error("Audio clip \"" + name + "\" has sample rate " + std::to_string(rate) + "; using " +
             std::to_string(AudioClip::kDefaultSampleRate));
  return AudioClip::kDefaultSampleRate;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(CheckedRate(sampleRate, name_)) {}

}  // namespace platform
