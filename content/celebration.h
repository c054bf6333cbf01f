#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/prefab.h"
#include "platform/tween.h"

namespace market {

// Confetti and a fanfare wherever the market grows: a stand or the parking lot bought, or one
// of their upgrades taken, where the taken upgrade also gives the stand a little bounce. It
// watches the stored progress, so every way to buy or upgrade counts (pads, panel, tutorial),
// and a market loaded with its progress celebrates nothing.
class Celebration : public platform::Component {
 public:
  static constexpr const char* kSoundPack = "Celebrate";
  static constexpr float kBounceScale = 1.15f;
  static constexpr float kBounceTime = 0.12f;

  struct Watched {
    platform::Ref<platform::GameObject> place;  // where the confetti flies up
    // What bounces on an upgrade: the stand's counter. Its purchase pops it in by itself.
    platform::Ref<platform::GameObject> bounce;
    std::string boughtKey;
    std::vector<std::string> levelKeys;
    // What the store held last frame: bought, and the sum of the levels.
    bool bought = false;
    std::int64_t levels = 0;
    platform::Tween bounceTween{};
  };

  std::vector<Watched> watched;
  // A burst that plays at once; it is removed after `confettiLife` seconds.
  platform::Prefab confetti;
  float confettiHeight = 2.4f;  // above the place
  float confettiLife = 1.8f;

  void Start() override;
  void Update() override;

 private:
  static std::int64_t Levels(const Watched& w);
  void Celebrate(Watched& w, bool upgrade);

  std::uint64_t seenStamp_ = 0;  // the store's stamp when `watched` was last brought up to date
};

class Parking;

// The market's celebration: every stand, the till and the parking lot watched, with a burst of
// paper in four colours.
Celebration& BuildCelebration(platform::Scene& scene, const GameManager::Layout& layout,
                              const Parking& parking);

}  // namespace market
