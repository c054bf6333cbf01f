/*
 * Plays clips by giving each one its own audio object, and remembers the looping packs so that
 * music can stop and return with the setting. Both public ways to play end in StartPlayer, which
 * checks the setting and builds the object. One-shots are destroyed after the clip's length, while
 * loops stay until FollowMusicSetting removes them.
 */
#include "core/sound_holder.h"

#include <algorithm>

#include "core/game_settings.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/random.h"

namespace market {

std::shared_ptr<SoundHolder> SoundHolder::Default;

void SoundHolder::Init() {
  Default = Self<SoundHolder>();
}

platform::Ref<platform::AudioSource> SoundHolder::PlayFromSoundPack(std::string_view packName,
                                                                    bool isLoop) {
  auto pack = std::find_if(soundPacks.begin(), soundPacks.end(),
                           [&](const SoundPack& p) { return p.key == packName; });
  if (pack == soundPacks.end() || pack->sounds.empty()) return {};
  const int count = static_cast<int>(pack->sounds.size());
  // The upper bound is left out of the draw, so the index always lies within the pack.
  const SoundOption& option = pack->sounds[platform::Random::Range(0, count)];
  if (!option.clip) return {};
  platform::Ref<platform::AudioSource> player = StartPlayer(option.clip, option.volume, isLoop);
  // Noted even when the music setting kept StartPlayer from making a player: the entry with an
  // empty player is what lets FollowMusicSetting start the pack later.
  if (isLoop) {
    auto known = std::find_if(music_.begin(), music_.end(),
                              [&](const Music& m) { return m.pack == packName; });
    if (known == music_.end()) known = music_.insert(music_.end(), {std::string(packName), {}});
    known->player = player;
  }
  return player;
}

void SoundHolder::FollowMusicSetting() {
  const bool on = GameSettings::IsOn(Setting::Music);
  // Copied: playing a pack again updates the list.
  const std::vector<Music> music = music_;
  for (const Music& m : music) {
    // Destroyed at once rather than later, so that the player reads as gone if the setting is
    // turned back on straight away.
    if (!on && m.player) m.player->gameObject().scene().DestroyImmediate(m.player->gameObject());
    // This goes through the whole draw again, so the music may come back with another variant and
    // pitch.
    if (on && !m.player) PlayFromSoundPack(m.pack, true);
  }
}

void SoundHolder::PlayClip(std::shared_ptr<const platform::AudioClip> clip) {
  if (clip) StartPlayer(std::move(clip), 1.0f, false);
}

platform::Ref<platform::AudioSource> SoundHolder::StartPlayer(
    std::shared_ptr<const platform::AudioClip> clip, float volume, bool isLoop) {
  // Drawn before the settings are asked, so silence leaves the random sequence as it was.
  const float pitchShift = platform::Random::Range(-kPitchSpread, kPitchSpread);
  if (!GameSettings::IsOn(isLoop ? Setting::Music : Setting::Sounds)) return {};
  platform::Scene& scene = platform::Engine::Current().scene();
  platform::Camera* camera = platform::Camera::main();
  platform::GameObject& player =
      scene.Create("AudioPlayer", camera ? &camera->transform() : nullptr);
  // Puts the sound at the camera itself, or at the world's origin when there is no camera to hang
  // it on.
  player.transform().SetLocalPosition(platform::Vec3(0.0f));
  auto& source = player.AddComponent<platform::AudioSource>();
  // Read before the move on the next line leaves clip empty.
  const float length = clip->length();
  source.clip = std::move(clip);
  // Shifts the pitch by up to 0.1 either way, so a source at 1.0 plays between 0.9 and 1.1 and
  // repeated sounds differ slightly.
  source.pitch += pitchShift;
  source.volume = volume;
  source.loop = isLoop;
  source.Play();
  if (!isLoop) scene.Destroy(player, length);
  return source;
}

}  // namespace market
