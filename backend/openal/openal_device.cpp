/*
 * Plays clips as mono sound through OpenAL, with one source per voice id, on the context that Open
 * makes current. StartVoice gets the clip's buffer through BufferFor and records source and clip
 * in voices_, where UpdateVoice and StopVoice look them up; an id not found there is ignored.
 * OpenAL will not delete a buffer that a source still uses, so sources are always deleted before
 * buffers are dropped.
 */
#include "backend/openal/openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/log.h"

namespace platform {

namespace {

// Serves both new and running voices, so the same limits hold for each: a volume of 1.5 plays as
// 1, a pitch of 5 as 3.
void Apply(ALuint source, const AudioVoiceSettings& settings) {
  alSourcef(source, AL_GAIN, std::clamp(settings.volume, 0.0f, 1.0f));
  // OpenAL refuses a pitch of 0; the slowest it plays is close enough to a stop.
  alSourcef(source, AL_PITCH, std::clamp(settings.pitch, 0.01f, 3.0f));
  alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
}

void DeleteBuffer(ALuint id) {
  alDeleteBuffers(1, &id);
}

}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    Log::Info("Audio: no sound device; the game plays silently");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    Log::Info("Audio: the sound device would not start; the game plays silently");
    // The context may exist and still refuse to become current; it has to go before its device is
    // closed.
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(device, context));
}

OpenAlDevice::~OpenAlDevice() {
  for (auto& [id, voice] : voices_) {
    alSourceStop(voice.source);
    alDeleteSources(1, &voice.source);
  }
  buffers_.DropAll(DeleteBuffer);
  // A context must not be current when it is destroyed, and the device can close only after that.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void OpenAlDevice::SetPaused(bool paused) {
  auto* device = static_cast<ALCdevice*>(device_);
  using DeviceCall = void (*)(ALCdevice*);
  auto call = reinterpret_cast<DeviceCall>(
      alcGetProcAddress(device, paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT"));
  if (call) call(device);
}

unsigned OpenAlDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  return buffers_.For(
      clip,
      [](const AudioClip& samples) {
        ALuint id = 0;
        alGenBuffers(1, &id);
        std::vector<std::int16_t> pcm(samples.samples().size());
        std::transform(samples.samples().begin(), samples.samples().end(), pcm.begin(),
                       [](float s) {
                         // 0.5 becomes 16383 and 2.0 is held at 32767; without the clamp, the cast
                         // could leave the 16-bit range, which is undefined.
                         return static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
                       });
        // OpenAL copies the samples, so pcm may end with this function.
        alBufferData(id, AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), samples.sampleRate());
        return id;
      },
      DeleteBuffer);
}

void OpenAlDevice::StartVoice(AudioVoiceId voice, std::shared_ptr<const AudioClip> clip,
                              float offset, const AudioVoiceSettings& settings) {
  if (!clip || clip->sampleCount() == 0) return;
  // Deletes the id's old source and lets go of its clip before unused buffers are dropped.
  StopVoice(voice);
  buffers_.DropUnused(DeleteBuffer);
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return;  // out of sources: this voice stays silent
  alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
  Apply(source, settings);
  // An offset of 5 seconds in a 3-second clip becomes 3, a negative one 0.
  alSourcef(source, AL_SEC_OFFSET, std::clamp(offset, 0.0f, clip->length()));
  alSourcePlay(source);
  // The clip is moved only now, as the buffer and the offset needed it above.
  voices_[voice] = {source, std::move(clip)};
}

void OpenAlDevice::UpdateVoice(AudioVoiceId voice, const AudioVoiceSettings& settings) {
  if (auto it = voices_.find(voice); it != voices_.end()) Apply(it->second.source, settings);
}

void OpenAlDevice::StopVoice(AudioVoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  alSourceStop(it->second.source);
  alDeleteSources(1, &it->second.source);
  voices_.erase(it);
}

}  // namespace platform
