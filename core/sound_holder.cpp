#include "core/sound_holder.h"

#include <algorithm>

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
  const SoundOption& option = pack->sounds[platform::Random::Range(0, count)];
  if (!option.clip) return {};
  return StartPlayer(option.clip, option.volume, isLoop);
}

void SoundHolder::PlayClip(std::shared_ptr<const platform::AudioClip> clip) {
  if (clip) StartPlayer(std::move(clip), 1.0f, false);
}

platform::Ref<platform::AudioSource> SoundHolder::StartPlayer(
    std::shared_ptr<const platform::AudioClip> clip, float volume, bool isLoop) {
  platform::Scene& scene = platform::Engine::Current().scene();
  platform::Camera* camera = platform::Camera::main();
  platform::GameObject& player =
      scene.Create("AudioPlayer", camera ? &camera->transform() : nullptr);
  player.transform().SetLocalPosition(platform::Vec3(0.0f));
  auto& source = player.AddComponent<platform::AudioSource>();
  const float length = clip->length();
  source.clip = std::move(clip);
  source.pitch += platform::Random::Range(-kPitchSpread, kPitchSpread);
  source.volume = volume;
  source.loop = isLoop;
  source.Play();
  if (!isLoop) scene.Destroy(player, length);
  return source;
}

}  // namespace market
