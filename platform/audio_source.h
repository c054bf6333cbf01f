#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio_clip.h"
#include "platform/component.h"

namespace platform {

// Plays a clip on its object. Playback runs in real (unscaled) time at `pitch` times normal speed,
// so a clip ends length ÷ pitch seconds after Play; a looping one goes on until stopped. Disabling
// or destroying the source stops it.
class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;  // used clamped to 0..1
  float pitch = 1.0f;   // used clamped to 0..3; not a number plays at 1
  bool loop = false;
  bool playOnAwake = false;

  // From the start, also when already playing. Without a clip nothing plays; on a disabled
  // source or inactive object it is logged and ignored.
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds into the clip.
  float time() const { return time_; }
  void SetTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Audio;
  bool playing_ = false;
  float time_ = 0.0f;
};

}  // namespace platform
