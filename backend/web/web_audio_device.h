#pragma once

#include <memory>
#include <unordered_map>

#include "platform/audio_device.h"
#include "platform/clip_buffers.h"

namespace platform {

// Sound through the browser's Web Audio, without the runtime's OpenAL emulation between, which
// was a large part of the page's script. Each clip becomes one audio buffer, shared by its voices
// and dropped with the clip; each voice is a buffer source through a gain.
class WebAudioDevice : public AudioDevice {
 public:
  // Null, with a log line, where the browser has no Web Audio; the game then stays silent.
  static std::unique_ptr<WebAudioDevice> Open();
  ~WebAudioDevice() override;
  WebAudioDevice(const WebAudioDevice&) = delete;
  WebAudioDevice& operator=(const WebAudioDevice&) = delete;

  void StartVoice(AudioVoiceId voice, std::shared_ptr<const AudioClip> clip, float offset,
                  const AudioVoiceSettings& settings) override;
  void UpdateVoice(AudioVoiceId voice, const AudioVoiceSettings& settings) override;
  void StopVoice(AudioVoiceId voice) override;
  // Suspends the audio context (a hidden tab) and resumes it.
  void SetPaused(bool paused) override;

 private:
  WebAudioDevice() = default;
  // The buffer's number on the page, made on the clip's first play (a number the page keeps
  // nothing under, so the voice is silent, when the browser refused the sound).
  int BufferFor(const std::shared_ptr<const AudioClip>& clip);

  ClipBuffers<int> buffers_;
  // Keeps each playing voice's clip, and so its buffer, alive.
  std::unordered_map<AudioVoiceId, std::shared_ptr<const AudioClip>> voices_;
  int lastBuffer_ = 0;
};

}  // namespace platform
