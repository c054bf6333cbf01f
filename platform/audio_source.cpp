/*
 * Lets a component play, stop and seek its clip by setting its own time and handing the voice to
 * Audio.
 */
#include "platform/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace platform {

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Error("Audio source on \"" + gameObject().name + "\" is disabled and cannot play");
    return;
  }
  if (!clip) return;
  // Set before Start, which reads it as the voice's offset.
  time_ = 0.0f;
  Audio::Current().Start(*this);
}

void AudioSource::Stop() {
  if (!playing_) return;
  Audio::Current().Stop(*this);
  time_ = 0.0f;
}

void AudioSource::SetTime(float seconds) {
  const float length = clip ? clip->length() : 0.0f;
  // Without a clip the length is 0, so the time is too.
  time_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, length) : 0.0f;
  if (playing_) Audio::Current().Seek(*this);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

}  // namespace platform
