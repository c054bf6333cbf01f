/*
 * Holds a sound's samples, either given at once or rendered on first read. The sample count and
 * rate are fixed at construction, so the length is known before any rendering.
 */
#include "platform/audio_clip.h"

#include <utility>

#include "platform/log.h"

namespace platform {
namespace {

// A rate of at least 1 keeps length() from dividing by zero.
int CheckedRate(int rate, const std::string& name) {
  if (rate >= 1) return rate;
  Log::Error("Audio clip \"" + name + "\" has sample rate " + std::to_string(rate) + "; using " +
             std::to_string(AudioClip::kDefaultSampleRate));
  return AudioClip::kDefaultSampleRate;
}

}  // namespace

// Members initialise in declaration order, so the count is taken before the samples are moved
// away.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      sampleCount_(samples.size()),
      sampleRate_(CheckedRate(sampleRate, name_)),
      samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, std::size_t sampleCount, int sampleRate, Render render)
    : name_(std::move(name)),
      sampleCount_(sampleCount),
      sampleRate_(CheckedRate(sampleRate, name_)),
      render_(std::move(render)) {
  if (!render_) samples_.resize(sampleCount_, 0.0f);  // nothing to make it from: silence
}

const std::vector<float>& AudioClip::samples() const {
  if (render_) {
    // The exchange empties render_ before it runs, so the rendering happens once.
    samples_ = std::exchange(render_, nullptr)();
    // The length was promised before the samples existed; it stays true.
    if (samples_.size() != sampleCount_) {
      Log::Error("Audio clip \"" + name_ + "\" rendered " + std::to_string(samples_.size()) +
                 " samples instead of " + std::to_string(sampleCount_));
      // Extra samples are cut and missing ones become silence.
      samples_.resize(sampleCount_, 0.0f);
    }
  }
  return samples_;
}

}  // namespace platform
