#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/audio_clip.h"

namespace platform {

using AudioVoiceId = std::uint32_t;

struct AudioVoiceSettings {
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback rate, 0..3
  bool loop = false;

  bool operator==(const AudioVoiceSettings&) const = default;
};

// The back end that makes sound (OpenAL on the desktop, Web Audio in the browser). The Audio system
// owns playback timing and tells the device which voices play; the device only renders them, so the
// game sees the same clip lengths with or without sound.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Plays clip from `offset` seconds into it. The device may keep the clip while the voice plays.
  virtual void StartVoice(AudioVoiceId voice, std::shared_ptr<const AudioClip> clip, float offset,
                          const AudioVoiceSettings& settings) = 0;
  // Called when a playing voice's volume, pitch or loop flag has changed.
  virtual void UpdateVoice(AudioVoiceId voice, const AudioVoiceSettings& settings) = 0;
  // The voice ended or was stopped; it is never used again.
  virtual void StopVoice(AudioVoiceId voice) = 0;
  // Holds every voice where it is (a hidden tab) and lets them go on; silence has nothing to hold.
  virtual void SetPaused(bool) {}
};

// Silence for headless runs and tests; it keeps track of the voices it was told about.
class NullAudioDevice : public AudioDevice {
 public:
  void StartVoice(AudioVoiceId voice, std::shared_ptr<const AudioClip>, float,
                  const AudioVoiceSettings& settings) override {
    voices_[voice] = settings;
  }
  void UpdateVoice(AudioVoiceId voice, const AudioVoiceSettings& settings) override {
    voices_[voice] = settings;
  }
  void StopVoice(AudioVoiceId voice) override { voices_.erase(voice); }

  const std::map<AudioVoiceId, AudioVoiceSettings>& voices() const { return voices_; }

 private:
  std::map<AudioVoiceId, AudioVoiceSettings> voices_;
};

}  // namespace platform
