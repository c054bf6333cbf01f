#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_holder.h"
#include "platform/object.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

namespace market {

// One variant of a sound.
struct SoundOption {
  std::shared_ptr<const platform::AudioClip> clip;
  float volume = 1.0f;
};

// A named group of variants; one is picked at random each time the pack plays.
struct SoundPack {
  std::string key;
  std::vector<SoundOption> sounds;
};

// Plays all music and sound effects, each on its own short-lived "AudioPlayer" under the camera.
// Looping packs are the music; they and the one-shot sounds obey the player's settings, which
// silence them without changing the random draws, so a run plays out alike with or without sound.
class SoundHolder : public DataHolder {
 public:
  static constexpr float kPitchSpread = 0.1f;

  static std::shared_ptr<SoundHolder> Default;

  std::vector<SoundPack> soundPacks;

  void Init() override;

  // The first pack named exactly packName plays one of its variants. Empty when there is no such
  // pack, it has no variants or the variant has no clip.
  platform::Ref<platform::AudioSource> PlayFromSoundPack(std::string_view packName, bool isLoop);
  void PlayClip(std::shared_ptr<const platform::AudioClip> clip);
  // Stops the music the setting turned off, or starts again the music it turned back on.
  void FollowMusicSetting();

 private:
  platform::Ref<platform::AudioSource> StartPlayer(std::shared_ptr<const platform::AudioClip> clip,
                                                   float volume, bool isLoop);

  // Every looping pack asked for, with its player while it plays.
  struct Music {
    std::string pack;
    platform::Ref<platform::AudioSource> player;
  };
  std::vector<Music> music_;
};

}  // namespace market
