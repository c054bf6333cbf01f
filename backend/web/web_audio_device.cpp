#include "backend/web/web_audio_device.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/audio_clip.h"
#include "platform/log.h"

// The page keeps the audio context, the buffers and the playing voices by number. Browsers start
// an audio context suspended until the player touches the page, so a touch, click or key resumes
// it: every one that may count, as a phone counts a touch only when the finger lifts. A browser
// that refuses a call leaves that sound silent; the game plays on. The bodies are JavaScript, which
// the C++ formatter would mangle.
// clang-format off
EM_JS(int, market_audio_open, (), {
  if (typeof AudioContext == 'undefined') return 0;
  try {
    var context = new AudioContext();
  } catch (e) {
    return 0;
  }
  var set = function(playing, volume, pitch, loop) {
    playing.gain.gain.value = volume;
    playing.source.playbackRate.value = pitch;
    playing.source.loop = !!loop;
  };
  Module['audio'] = {context: context, buffers: {}, voices: {}, set: set};
  var resume = function() { if (context.state == 'suspended') context.resume(); };
  ['keydown', 'mousedown', 'pointerdown', 'pointerup', 'touchend'].forEach(function(name) {
    document.addEventListener(name, resume, {capture: true});
  });
  return 1;
});

EM_JS(int, market_audio_buffer, (int id, const float* samples, int count, int rate), {
  var audio = Module['audio'];
  try {
    var buffer = audio.context.createBuffer(1, count, rate);
    buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
    audio.buffers[id] = buffer;
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, market_audio_drop_buffer, (int id), {
  delete Module['audio'].buffers[id];
});

EM_JS(void, market_audio_set, (int voice, float volume, float pitch, int loop), {
  var audio = Module['audio'];
  if (audio.voices[voice]) audio.set(audio.voices[voice], volume, pitch, loop);
});

// The voice is set up before it starts, so its first moment already plays at its volume.
EM_JS(void, market_audio_start, (int voice, int buffer, float offset, float volume, float pitch,
                                 int loop), {
  var audio = Module['audio'];
  try {
    var source = audio.context.createBufferSource();
    source.buffer = audio.buffers[buffer] || null;
    var gain = audio.context.createGain();
    source.connect(gain);
    gain.connect(audio.context.destination);
    audio.voices[voice] = {source: source, gain: gain};
    audio.set(audio.voices[voice], volume, pitch, loop);
    source.start(0, offset);
  } catch (e) {
    delete audio.voices[voice];
  }
});

EM_JS(void, market_audio_stop, (int voice), {
  var audio = Module['audio'];
  var playing = audio.voices[voice];
  if (!playing) return;
  delete audio.voices[voice];
  try {
    playing.source.stop();
  } catch (e) {
  }
  playing.source.disconnect();
  playing.gain.disconnect();
});

EM_JS(void, market_audio_pause, (int paused), {
  var context = Module['audio'].context;
  if (paused) context.suspend(); else context.resume();
});
// clang-format on

namespace platform {

namespace {

float Volume(const AudioVoiceSettings& settings) {
  return std::clamp(settings.volume, 0.0f, 1.0f);
}

float Pitch(const AudioVoiceSettings& settings) {
  return std::clamp(settings.pitch, 0.0f, 3.0f);
}

}  // namespace

std::unique_ptr<WebAudioDevice> WebAudioDevice::Open() {
  if (!market_audio_open()) {
    Log::Info("Audio: this browser has no Web Audio; the game plays silently");
    return nullptr;
  }
  return std::unique_ptr<WebAudioDevice>(new WebAudioDevice());
}

WebAudioDevice::~WebAudioDevice() {
  for (const auto& [voice, clip] : voices_)
    market_audio_stop(static_cast<int>(voice));
  buffers_.DropAll(market_audio_drop_buffer);
}

void WebAudioDevice::SetPaused(bool paused) {
  market_audio_pause(paused);
}

int WebAudioDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  return buffers_.For(
      clip,
      [this](const AudioClip& samples) {
        const int id = ++lastBuffer_;
        if (!market_audio_buffer(id, samples.samples().data(),
                                 static_cast<int>(samples.samples().size()), samples.sampleRate()))
          Log::Info("Audio: the browser refused a sound; it stays silent");
        return id;
      },
      market_audio_drop_buffer);
}

void WebAudioDevice::StartVoice(AudioVoiceId voice, std::shared_ptr<const AudioClip> clip,
                                float offset, const AudioVoiceSettings& settings) {
  if (!clip || clip->sampleCount() == 0) return;
  StopVoice(voice);
  buffers_.DropUnused(market_audio_drop_buffer);
  market_audio_start(static_cast<int>(voice), BufferFor(clip),
                     std::clamp(offset, 0.0f, clip->length()), Volume(settings), Pitch(settings),
                     settings.loop);
  voices_[voice] = std::move(clip);
}

void WebAudioDevice::UpdateVoice(AudioVoiceId voice, const AudioVoiceSettings& settings) {
  if (voices_.contains(voice))
    market_audio_set(static_cast<int>(voice), Volume(settings), Pitch(settings), settings.loop);
}

void WebAudioDevice::StopVoice(AudioVoiceId voice) {
  if (voices_.erase(voice)) market_audio_stop(static_cast<int>(voice));
}

}  // namespace platform
