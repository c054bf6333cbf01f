#include "backend/web/persistent_folder.h"

#include <emscripten.h>

namespace platform {

namespace {
void (*readyCallback)() = nullptr;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void market_folder_ready() {
  if (readyCallback) readyCallback();
}

void PersistentFolder::Mount(const std::string& path, void (*ready)()) {
  readyCallback = ready;
  EM_ASM(
      {
        var path = UTF8ToString($0);
        try {
          FS.mkdir(path);
          FS.mount(IDBFS, {}, path);
        } catch (e) {
          console.warn('Data folder: ' + e);
        }
        var load = function() {
          FS.syncfs(
              true, function(error) {
                if (error) console.warn('Data folder could not be loaded: ' + error);
                _market_folder_ready();
              });
        };
        // A first visit has nothing stored, and the browser's first answer about its databases
        // takes a good tenth of a second once the game runs: the page asks for their names as it
        // opens (Module.storedDatabases), and when none is the folder's, the game starts at once
        // and the database is made by the first Persist.
        var decide = function(databases) {
          if (!databases || databases.some(function(d) { return d.name == path; })) {
            load();
          } else {
            _market_folder_ready();
          }
        };
        // Usually the answer came in while the module downloaded: then the game need not wait a
        // turn of the page's event loop before it builds the level.
        if ('storedDatabaseList' in Module) {
          decide(Module['storedDatabaseList']);
        } else {
          Promise.resolve(Module['storedDatabases']).then(decide).catch(load);
        }
      },
      path.c_str());
}

void PersistentFolder::Persist() {
  EM_ASM({
    // One copy at a time. A call while one runs asks for another right after it: what changed
    // meanwhile (the last moments before the tab was hidden, say) must be stored too.
    if (Module.persisting) {
      Module.persistAgain = true;
      return;
    }
    var store = function() {
      Module.persisting = true;
      Module.persistAgain = false;
      FS.syncfs(
          false, function(error) {
            Module.persisting = false;
            if (error) console.error('Data folder could not be stored: ' + error);
            if (Module.persistAgain) store();
          });
    };
    store();
  });
}

}  // namespace platform
