#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio_device.h"
#include "platform/audio_source.h"
#include "platform/engine.h"

namespace platform {

// The engine's sound system: the playing sources, their clocks and the device that renders them.
// Starts with a NullAudioDevice; the app installs the real one with SetDevice.
class Audio : public EngineSystem {
 public:
  explicit Audio(Engine& engine);
  ~Audio() override;
  static Audio& Current() { return Engine::Current().Get<Audio>(); }

  // Playing voices move over to the new device at their current place, paused if the sound is.
  void SetDevice(std::unique_ptr<AudioDevice> device);
  // Silences the device without ending any voice, while the game is out of sight.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  AudioDevice& device() { return *device_; }
  int playingCount() const { return static_cast<int>(voices_.size()); }

  // Sanitised values as the device receives them.
  static AudioVoiceSettings SettingsOf(const AudioSource& source);

 private:
  friend class AudioSource;
  struct Voice {
    Ref<AudioSource> source;
    AudioVoiceId id;
    std::shared_ptr<const AudioClip> clip;
    AudioVoiceSettings sent;
    std::int64_t startFrame;  // playback advances from the frame after Play
  };

  void Start(AudioSource& source);
  void Stop(AudioSource& source);
  void Seek(AudioSource& source);
  // Advances every voice by dt real seconds; ends finished one-shots.
  void Step(float dt);
  void EndVoice(std::size_t index);

  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<Voice> voices_;
  AudioVoiceId nextId_ = 1;
  bool paused_ = false;
};

}  // namespace platform
