// backend/openal/ The sound device: plays what platform/ mixes.
// May include: platform/ and OpenAL.

#pragma once

#include <memory>
#include <unordered_map>

#include "platform/audio_device.h"
#include "platform/clip_buffers.h"

namespace platform {

// Sound through OpenAL Soft on the desktop. Each voice is an OpenAL source; each clip becomes one
// buffer, shared by its voices and dropped with the clip.
class OpenAlDevice : public AudioDevice {
 public:
  // Null, with a log line, when no sound device opens; the game then stays on the silent device.
  static std::unique_ptr<OpenAlDevice> Open();
  ~OpenAlDevice() override;
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  void StartVoice(AudioVoiceId voice, std::shared_ptr<const AudioClip> clip, float offset,
                  const AudioVoiceSettings& settings) override;
  void UpdateVoice(AudioVoiceId voice, const AudioVoiceSettings& settings) override;
  void StopVoice(AudioVoiceId voice) override;
  // Through OpenAL Soft's device-pause extension; without it, nothing happens.
  void SetPaused(bool paused) override;

 private:
  // The OpenAL device and context, kept opaque so game-side headers never see OpenAL.
  OpenAlDevice(void* device, void* context) : device_(device), context_(context) {}
  unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
  void* device_;
  void* context_;
  ClipBuffers<unsigned> buffers_;
  struct Voice {
    unsigned source = 0;
    std::shared_ptr<const AudioClip> clip;  // keeps the buffer's clip alive while it plays
  };
  std::unordered_map<AudioVoiceId, Voice> voices_;
};

}  // namespace platform
