#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/object.h"

namespace platform {

class Canvas;
class Component;
class GameObject;

// Keeps the screen overlays up to date: once per frame, after destruction and before drawing, it
// fits each root canvas to the screen and walks its active objects parents first, keeping
// anchored positions and running layout controllers (layout groups, sliders). Running the whole
// pass every frame keeps it deterministic: no dirty flags to forget. Only what the screen, the
// rects and the hierarchy alone decide (a root's fit, a rect's anchor reference, a subtree with
// no layout controller in it) is kept while none of them changed.
class UISystem : public EngineSystem {
 public:
  explicit UISystem(Engine& engine);

  static UISystem& Current();

  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);

  // Root canvases in draw order: by sorting order, then by scene order.
  std::vector<Canvas*> canvases() const;

  // The frame's UI pass; callers that need fresh rects at another time may run it too.
  void Rebuild();

 private:
  // Root canvases in draw order into `out`.
  void SortCanvases(std::vector<Canvas*>& out) const;
  // Syncs the object's rect and runs its layout controllers, then its active children's; true
  // when the subtree holds a layout controller.
  bool Visit(GameObject& object);

  std::vector<Ref<Canvas>> canvases_;
  // Scratch kept from frame to frame to reuse the memory.
  struct Entry {
    Canvas* canvas;
    // Where its root stands among the scene's roots; found only when two canvases share a
    // sorting order, as finding it searches the roots.
    mutable int rootIndex = -1;
  };
  mutable std::vector<Entry> entries_;
  std::vector<Canvas*> rebuilding_;
};

}  // namespace platform
