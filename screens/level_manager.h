#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "persistence/stored_keys.h"
#include "platform/application.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/material.h"
#include "platform/object.h"
#include "platform/prefab.h"

namespace market {

// One entry of the level list: what to build, and the sky to show with it (none keeps the sky).
struct Level {
  platform::Prefab LevelPrefab;
  std::shared_ptr<platform::Material> SkyboxMaterial;
};

// Builds the chosen level of its list as its only child. Levels are played in list order by the
// stored count of completed levels; once the count is past the list, each further level is drawn
// at random, never the one just shown. Driven by the screen buttons only.
class LevelManager : public platform::Component {
 public:
  static constexpr const char* PREFS_KEY_LEVEL_ID = keys::kCurrentLevelCount;
  static constexpr const char* PREFS_KEY_LAST_INDEX = keys::kLastLevelIndex;

  static platform::Ref<LevelManager> Default;

  // Set from outside after creation: indices are then taken as asked (within the list).
  bool editorMode = false;
  std::int32_t CurrentLevelIndex = 0;
  std::vector<Level> Levels;
  platform::Event<> OnLevelStarted;

  // The 1-based number of the level being played.
  std::int32_t CurrentLevelCount() const;

  void SelectLevel(std::int32_t levelIndex, bool indexCheck);
  void StartLevel();
  // Builds the current level again from its template.
  void RestartLevel();
  void NextLevel();
  void PrevLevel();
  // Empties an entry's template: selecting it afterwards only logs.
  void ClearListAtIndex(std::int32_t levelIndex);

  // Selects the first level at once, before any other object starts.
  void Awake() override;
  void OnDestroy() override;

 private:
  std::int32_t GetCorrectedIndex(std::int32_t levelIndex) const;
  void SelLevelParams(const Level& level);
  void ClearChilds();
  void StoreLastIndex() const;

  // The application of the engine the manager lives in, told about quitting.
  platform::Application* application_ = nullptr;
  platform::Event<>::ListenerId quitListener_ = 0;
};

}  // namespace market
