/*
 * Turns changes in the stored progress into confetti, a sound and a bounce. BuildCelebration lists
 * the places with their stored keys, Start records what the store holds, and Update compares
 * against that record once the store's stamp has moved. Celebrate then plays the effects for a
 * place whose purchase flag or level sum rose. The list has to be filled before Start, because a
 * later entry keeps its defaults of not bought and level 0, and existing progress would count as
 * new.
 */
#include "content/celebration.h"

#include "content/level_building.h"
#include "core/sound_holder.h"
#include "customers/parking.h"
#include "persistence/stored_keys.h"
#include "platform/game_object.h"
#include "platform/particle_system.h"
#include "platform/prefs.h"
#include "platform/texture.h"
#include "stations/register.h"

namespace market {

// One sum stands for all the upgrades of a place, so a step in one key is enough to raise it:
// levels 2, 0 and 1 give 3, and 4 after the next upgrade. A key not stored yet counts as 0.
std::int64_t Celebration::Levels(const Watched& w) {
  std::int64_t sum = 0;
  for (const std::string& key : w.levelKeys)
    sum += platform::Prefs::GetInt(key, 0);
  return sum;
}

void Celebration::Start() {
  seenStamp_ = platform::Prefs::Stamp();
  for (Watched& w : watched) {
    w.bought = platform::Prefs::GetInt(w.boughtKey, 0) == 1;
    w.levels = Levels(w);
  }
}

void Celebration::Update() {
  // Most frames store nothing, so nothing can have been bought.
  if (platform::Prefs::Stamp() == seenStamp_) return;
  seenStamp_ = platform::Prefs::Stamp();
  for (Watched& w : watched) {
    const bool bought = platform::Prefs::GetInt(w.boughtKey, 0) == 1;
    const std::int64_t levels = Levels(w);
    // A purchase wins when both rise in the same check, so the place gets confetti without the
    // bounce. Levels going from 3 to 4 on a place already bought are an upgrade.
    const bool purchase = bought && !w.bought, upgrade = levels > w.levels;
    // The record follows the store downward too, so progress that falls celebrates nothing and can
    // be celebrated again when it returns.
    w.bought = bought;
    w.levels = levels;
    if (purchase || upgrade) Celebrate(w, upgrade && !purchase);
  }
}

void Celebration::Celebrate(Watched& w, bool upgrade) {
  if (SoundHolder::Default) SoundHolder::Default->PlayFromSoundPack(kSoundPack, false);
  if (w.place && confetti) {
    platform::GameObject& burst = confetti.Instantiate(
        w.place->transform().position() + platform::Vec3(0.0f, confettiHeight, 0.0f),
        platform::kIdentityRotation);
    // The 1.8 seconds outlast the 1.5 second lifetime of the paper, so the pieces fade before
    // their object goes.
    burst.scene().Destroy(burst, confettiLife);
  }
  if (!upgrade || !w.bounce) return;
  // A quick swell and back; a bounce still running ends at rest first, so they never stack.
  w.bounceTween.Complete();
  w.bounceTween =
      platform::Tween::Scale(w.bounce->transform(), platform::Vec3(kBounceScale), kBounceTime)
          .SetLoops(2, platform::LoopType::Yoyo)
          .SetOwner(*w.bounce);
}

namespace {

// Small paper squares: a white texture the particles tint.
std::shared_ptr<const platform::Sprite> PaperPiece() {
  auto texture = std::make_shared<platform::Texture>("Confetti", 8, 8);
  texture->PaintAll([](int, int) { return platform::Color(1.0f); });
  return std::make_shared<platform::Sprite>("Confetti", texture);
}

platform::Prefab Confetti() {
  // Painted once and captured by the builder, so the bursts share one sprite.
  const auto piece = PaperPiece();
  return platform::Prefab("Confetti", [piece](platform::GameObject& root) {
    const platform::Color colours[] = {{0.98f, 0.35f, 0.35f, 1.0f},
                                       {1.0f, 0.85f, 0.25f, 1.0f},
                                       {0.35f, 0.7f, 1.0f, 1.0f},
                                       {0.45f, 0.9f, 0.45f, 1.0f}};
    // The count restarts with each burst: the four colours get seeds 7 to 10, which keeps their 12
    // pieces each from flying alike.
    std::uint32_t seed = 7;
    for (const platform::Color& colour : colours) {
      auto& paper =
          level::Create(root.scene(), "Paper", &root).AddComponent<platform::ParticleSystem>();
      paper.sprite = piece;
      paper.burstCount = 12;
      paper.startLifetime = 1.5f;
      paper.startSpeed = 6.0f;
      paper.jitter = 0.6f;
      paper.spreadAngle = 55.0f;
      paper.gravityModifier = 0.45f;
      paper.startSize = 0.18f;
      paper.endSizeScale = 0.7f;
      paper.startColor = colour;
      // Same colour with zero alpha, so the paper fades without changing hue.
      paper.endColor = {colour.r, colour.g, colour.b, 0.0f};
      paper.seed = seed++;
      paper.playOnAwake = true;
    }
  });
}

}  // namespace

Celebration& BuildCelebration(platform::Scene& scene, const GameManager::Layout& layout,
                              const Parking& parking) {
  auto& celebration = level::Create(scene, "Celebration").AddComponent<Celebration>();
  celebration.confetti = Confetti();
  for (const auto& stand : layout.registers) {
    // The stored keys are made from the data's name, so a stand without data cannot be watched.
    if (!stand || !stand->data) continue;
    const std::string& name = stand->data->name;
    celebration.watched.push_back(
        {.place = stand->gameObject(),
         .bounce = stand->cass,
         .boughtKey = keys::Bought(name),
         .levelKeys = {keys::ServicedTimeLvl(name), keys::CashierCountLvl(name),
                       keys::ItemPriceLvl(name)}});
  }
  if (parking.data)
    celebration.watched.push_back(
        {.place = parking.parkingStand,
         .bounce = parking.parkingStand,
         .boughtKey = keys::Bought(parking.data->name),
         .levelKeys = {keys::kParkingPlaceCountLvl, keys::kAdvertisingLvl}});
  return celebration;
}

}  // namespace market
