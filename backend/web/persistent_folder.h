#pragma once

#include <string>

namespace platform {

// The browser's data folder: IndexedDB behind a folder of Emscripten's file system. Files written
// there are copied to IndexedDB by Persist, which the page runs every few seconds and when the
// tab is hidden.
class PersistentFolder {
 public:
  // Mounts the folder and loads what earlier visits stored; `ready` runs once that is done (at
  // once on a first visit, and also when IndexedDB is unavailable: the game then runs with files
  // in memory only).
  static void Mount(const std::string& path, void (*ready)());
  static void Persist();
};

}  // namespace platform
