#include "app/lib/game_session.h"

#include <chrono>

#ifdef __EMSCRIPTEN__
#include "backend/web/local_storage_prefs.h"
#else
#include "backend/core/sqlite_prefs.h"
#endif
#include "backend/core/folder_lock.h"
#include "platform/analytics.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/screen.h"

#include "content/market_level.h"

namespace market {
namespace {

constexpr const char* kLogFileName = "log.txt";

// The durable store: SQLite in the data folder, or the browser's localStorage on the web.
std::unique_ptr<platform::PrefsBackend> OpenPrefsBackend(const std::filesystem::path& folder) {
#ifdef __EMSCRIPTEN__
  (void)folder;
  return std::make_unique<platform::LocalStoragePrefsBackend>();
#else
  return std::make_unique<platform::SqlitePrefsBackend>(folder /
                                                        platform::SqlitePrefsBackend::kFileName);
#endif
}

// A second copy of the game on the same folder would overwrite the first one's progress key by
// key. The first copy holds the folder; the second still runs (a tester's or a script's run
// needs no refusal), says so, and keeps everything in memory. (Browser tabs are kept apart by
// the page, before the game starts.)
platform::Status HoldFolder(const std::filesystem::path& folder,
                            std::unique_ptr<platform::FolderLock>& lock) {
  auto taken = platform::FolderLock::Take(folder);
  if (!taken) return platform::Status::Failure(taken.error());
  lock = std::make_unique<platform::FolderLock>(std::move(*taken));
  return platform::Status::Ok();
}

std::uint64_t SeedFromClock() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

GameSession::GameSession(const Options& options)
    : firstLogLine_(platform::Log::Lines().size()),
      engine_(std::make_unique<platform::Engine>()),
      seed_(options.seed.value_or(SeedFromClock())) {
  platform::Engine& engine = *engine_;
  const std::filesystem::path folder = platform::DataFolder::Choose(options.dataDir);
  const platform::Status usable = platform::DataFolder::Use(folder);
  if (usable) platform::Log::SetFile(folder / kLogFileName);
  platform::Log::Info("Seed " + std::to_string(seed_));
  platform::Random::Seed(seed_);
  platform::Status held =
      usable ? HoldFolder(folder, folderLock_) : platform::Status::Failure(usable.error());
  if (held) {
    platform::Log::Info("Data folder " + folder.string());
    engine.Install(std::make_unique<platform::Prefs>(engine, OpenPrefsBackend(folder)));
    engine.Install(
        std::make_unique<platform::Analytics>(engine, folder / platform::Analytics::kFileName));
  } else {
    // The game still runs; nothing of this session outlives it.
    platform::Log::Error(usable ? "Data folder " + folder.string() + " is " + held.error() +
                                      "; this copy keeps its progress in memory only"
                                : usable.error() + "; progress is kept in memory only");
    platform::DataFolder::Forget();
    engine.Install(std::make_unique<platform::Prefs>(engine));
    engine.Install(std::make_unique<platform::Analytics>(engine));
  }
  platform::Screen::SetSize(options.screenWidth, options.screenHeight);
  engine.Get<platform::Input>();
  engine.time().SetTimeScale(options.timeScale);
  BuildMarketLevel(engine);
}

GameSession::~GameSession() = default;

platform::Status GameSession::Finish() {
  engine_->Get<platform::Application>().Quit();
  platform::Status status = engine_->Get<platform::Prefs>().Flush();
  if (!status) platform::Log::Error("Can't save preferences: " + status.error());
  return status;
}

nlohmann::json GameSession::PrefsJson() {
  nlohmann::json prefs = nlohmann::json::object();
  for (const auto& [key, value] : engine_->Get<platform::Prefs>().values())
    prefs[key] = value;
  return prefs;
}

std::span<const std::string> GameSession::LogLines() const {
  const auto& lines = platform::Log::Lines();
  const std::size_t first = std::min(firstLogLine_, lines.size());
  return {lines.data() + first, lines.size() - first};
}

}  // namespace market
