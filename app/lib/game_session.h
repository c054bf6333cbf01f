// app/ Entry points: the command line, the headless runtime, recordings and dumps (lib/), and the
// desktop, web and window-less front ends that put the back ends and the game together.
// May include: everything: the one layer that knows every other.

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "app/lib/options.h"
#include "platform/engine.h"
#include "platform/status.h"

namespace platform {
class FolderLock;
}

namespace market {

// One game brought up with its engine services: the clocks, the random seed, the preferences
// store and analytics, then the market level. Window, web and headless front ends all start
// the game through it.
class GameSession {
 public:
  explicit GameSession(const Options& options);
  // Stores what the last frame left pending (see Finish).
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  platform::Engine& engine() { return *engine_; }
  std::uint64_t seed() const { return seed_; }

  // The player leaves: tells the game (platform::Application), then commits the store's pending
  // changes. Safe to call again, e.g. each time a web page is hidden. The failure (a full disk) is
  // logged and returned so the front end can report it instead of claiming a clean run.
  platform::Status Finish();

  // Every stored preference as a JSON object.
  nlohmann::json PrefsJson();
  // Log lines written since this session began.
  std::span<const std::string> LogLines() const;

 private:
  std::size_t firstLogLine_ = 0;
  // Held for the whole session, so it outlives the engine's last commit.
  std::unique_ptr<platform::FolderLock> folderLock_;
  std::unique_ptr<platform::Engine> engine_;
  std::uint64_t seed_ = 0;
};

}  // namespace market
