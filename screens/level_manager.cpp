/*
 * Picks which entry of the level list to play, builds its prefab under the manager's transform and
 * remembers progress in the preferences. Each selection goes through SelectLevel, which may
 * replace the asked index through GetCorrectedIndex, then has SelLevelParams swap the child
 * objects and the sky. Outside editor mode the stored count of completed levels, not the current
 * index, decides what comes next, so NextLevel must raise it before selecting.
 */
#include "screens/level_manager.h"

#include <limits>
#include <string>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/render_settings.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace market {
namespace {

using platform::Prefs;

// The stored count of completed levels; a damaged negative one counts as none.
std::int32_t CompletedLevels() {
  const std::int32_t stored = Prefs::GetInt(LevelManager::PREFS_KEY_LEVEL_ID, 0);
  if (stored >= 0) return stored;
  platform::Log::Error("Stored " + std::string(LevelManager::PREFS_KEY_LEVEL_ID) + " " +
                       std::to_string(stored) + " is negative; counting 0");
  return 0;
}

}  // namespace

platform::Ref<LevelManager> LevelManager::Default;

void LevelManager::Awake() {
  Default = *this;
  editorMode = false;
  application_ = &platform::Application::Current();
  quitListener_ = application_->quitting.AddListener([this] { StoreLastIndex(); });
  SelectLevel(Prefs::GetInt(PREFS_KEY_LAST_INDEX, 0), true);
}

void LevelManager::OnDestroy() {
  if (!application_) return;  // never came up
  StoreLastIndex();
  application_->quitting.RemoveListener(quitListener_);
}

void LevelManager::StoreLastIndex() const {
  Prefs::SetInt(PREFS_KEY_LAST_INDEX, CurrentLevelIndex);
}

std::int32_t LevelManager::CurrentLevelCount() const {
  const std::int32_t completed = CompletedLevels();
  // A count already at the 32-bit maximum stays there, since adding 1 would overflow.
  return completed < std::numeric_limits<std::int32_t>::max() ? completed + 1 : completed;
}

void LevelManager::SelectLevel(std::int32_t levelIndex, bool indexCheck) {
  // The checks come before any change, so a refused request leaves the standing level and
  // CurrentLevelIndex as they were.
  if (Levels.empty()) {
    platform::Log::Error("The level list is empty; no level is built");
    return;
  }
  if (indexCheck) levelIndex = GetCorrectedIndex(levelIndex);
  if (levelIndex < 0 || levelIndex >= static_cast<std::int32_t>(Levels.size())) {
    platform::Log::Error("Level " + std::to_string(levelIndex) + " is not in the list of " +
                         std::to_string(Levels.size()));
    return;
  }
  const Level& level = Levels[levelIndex];
  if (!level.LevelPrefab) {
    platform::Log::Error("<color=red>There is no prefab attached!</color>");
    return;
  }
  SelLevelParams(level);
  CurrentLevelIndex = levelIndex;
}

// Outside editor mode the asked index is ignored: with 5 levels, a count of 3 gives index 3, while
// a count of 5 draws at random until the result differs from CurrentLevelIndex.
std::int32_t LevelManager::GetCorrectedIndex(std::int32_t levelIndex) const {
  const auto n = static_cast<std::int32_t>(Levels.size());
  if (editorMode) return levelIndex >= 1 && levelIndex <= n - 1 ? levelIndex : 0;
  const std::int32_t completed = CompletedLevels();
  if (completed <= n - 1) return completed;
  // A single level has no other to draw, so the loop below could spin forever.
  if (n < 2) return platform::Random::Range(0, n);
  std::int32_t drawn = CurrentLevelIndex;
  while (drawn == CurrentLevelIndex)
    drawn = platform::Random::Range(0, n);
  return drawn;
}

void LevelManager::SelLevelParams(const Level& level) {
  if (level.LevelPrefab) {
    ClearChilds();
    level.LevelPrefab.Instantiate(&transform());
  }
  if (level.SkyboxMaterial) platform::RenderSettings::Current().skybox = level.SkyboxMaterial;
}

void LevelManager::ClearChilds() {
  // Needs the immediate destroy: childCount must drop on each pass or the loop would not end.
  while (transform().childCount() > 0)
    gameObject().scene().DestroyImmediate(transform().GetChild(0).gameObject());
}

void LevelManager::StartLevel() {
  OnLevelStarted.Invoke();
}

void LevelManager::RestartLevel() {
  // Unchecked, because the correction would go by the count and could build a different level.
  SelectLevel(CurrentLevelIndex, false);
}

void LevelManager::NextLevel() {
  if (!editorMode) {
    const std::int32_t completed = CompletedLevels();
    if (completed < std::numeric_limits<std::int32_t>::max())
      Prefs::SetInt(PREFS_KEY_LEVEL_ID, completed + 1);
  }
  SelectLevel(CurrentLevelIndex + 1, true);
}

void LevelManager::PrevLevel() {
  SelectLevel(CurrentLevelIndex - 1, true);
}

void LevelManager::ClearListAtIndex(std::int32_t levelIndex) {
  if (levelIndex < 0 || levelIndex >= static_cast<std::int32_t>(Levels.size())) return;
  Levels[levelIndex].LevelPrefab = {};
}

}  // namespace market
