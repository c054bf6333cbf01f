/*
 * Keeps the clock of each playing sound and tells the device when voices start, change and stop.
 * Start gives a source a voice with its own id; Step then runs each frame after the late updates,
 * in unscaled time, to advance, wrap or end it. Timing comes from clip length and pitch alone,
 * never from the device.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
constexpr float kMaxPitch = 3.0f;
}

Audio::Audio(Engine& engine) : engine_(engine), device_(std::make_unique<NullAudioDevice>()) {
  engine.OnPhase(FramePhase::AfterLateUpdate, [this] { Step(engine_.time().unscaledDeltaTime()); });
}

Audio::~Audio() {
  for (const Voice& v : voices_)
    device_->StopVoice(v.id);
}

// A volume of 1.7 becomes 1. A volume that is not finite turns silent, while such a pitch falls
// back to normal speed.
AudioVoiceSettings Audio::SettingsOf(const AudioSource& source) {
  AudioVoiceSettings s;
  s.volume = std::isfinite(source.volume) ? std::clamp(source.volume, 0.0f, 1.0f) : 0.0f;
  s.pitch = std::isfinite(source.pitch) ? std::clamp(source.pitch, 0.0f, kMaxPitch) : 1.0f;
  s.loop = source.loop;
  return s;
}

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
  if (!device) device = std::make_unique<NullAudioDevice>();
  for (const Voice& v : voices_)
    device_->StopVoice(v.id);
  device_ = std::move(device);
  // Set before the voices start, so none is heard while the sound is paused.
  if (paused_) device_->SetPaused(true);
  for (Voice& v : voices_) {
    AudioSource* source = v.source.Get();
    device_->StartVoice(v.id, v.clip, source ? source->time_ : 0.0f, v.sent);
  }
}

void Audio::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  device_->SetPaused(paused);
}

void Audio::Start(AudioSource& source) {
  // Keeps a source to one voice, which lets Stop and Seek end their search at the first match.
  Stop(source);
  source.playing_ = true;
  Voice v{Ref<AudioSource>(source), nextId_++, source.clip, SettingsOf(source),
          engine_.time().frameCount()};
  device_->StartVoice(v.id, v.clip, source.time_, v.sent);
  voices_.push_back(std::move(v));
}

// Leaves time_ alone, since Start calls this and then plays from that time.
void Audio::Stop(AudioSource& source) {
  source.playing_ = false;
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].source == &source) {
      EndVoice(i);
      return;
    }
  }
}

void Audio::Seek(AudioSource& source) {
  for (Voice& v : voices_) {
    if (v.source != &source) continue;
    device_->StopVoice(v.id);
    // A stopped id is not used again, so the moved voice gets a new one.
    v.id = nextId_++;
    device_->StartVoice(v.id, v.clip, source.time_, v.sent);
    return;
  }
}

void Audio::EndVoice(std::size_t index) {
  device_->StopVoice(voices_[index].id);
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Audio::Step(float dt) {
  const std::int64_t frame = engine_.time().frameCount();
  for (std::size_t i = 0; i < voices_.size();) {
    Voice& v = voices_[i];
    AudioSource* source = v.source.Get();
    // Gone without OnDisable (scene teardown), or given another clip while playing.
    if (!source || !source->playing_ || source->clip != v.clip) {
      if (source) {
        source->playing_ = false;
        source->time_ = 0.0f;
      }
      // The erase moves the next voice into this index, so i must not advance.
      EndVoice(i);
      continue;
    }
    const AudioVoiceSettings settings = SettingsOf(*source);
    const float length = v.clip ? v.clip->length() : 0.0f;
    // A voice started in this frame waits for the next, as this dt passed before it began. At
    // pitch 2, a dt of 0.02 moves it 0.04 seconds.
    if (v.startFrame != frame) source->time_ += dt * settings.pitch;
    if (source->time_ >= length) {
      // An empty clip ends even when looping, which also keeps a zero length out of fmod.
      if (!settings.loop || length <= 0.0f) {
        source->playing_ = false;
        source->time_ = 0.0f;
        EndVoice(i);
        continue;
      }
      // Keeps the overshoot: 2.5 seconds into a 2 second loop becomes 0.5.
      source->time_ = std::fmod(source->time_, length);
    }
    if (!(settings == v.sent)) {
      v.sent = settings;
      device_->UpdateVoice(v.id, settings);
    }
    ++i;
  }
}

}  // namespace platform
