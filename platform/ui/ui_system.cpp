#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_controller.h"
#include "platform/ui/rect_transform.h"

namespace platform {

UISystem::UISystem(Engine& engine) {
  // After end-of-frame destruction, so a removed row leaves no gap for a frame, and before drawing.
  engine.OnPhase(FramePhase::Commit, [this] { Rebuild(); });
}

UISystem& UISystem::Current() {
  return Engine::Current().Get<UISystem>();
}

void UISystem::Register(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
    canvases_.emplace_back(&canvas);
}

void UISystem::Unregister(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

std::vector<Canvas*> UISystem::canvases() const {
  std::vector<Canvas*> out;
  SortCanvases(out);
  return out;
}

void UISystem::SortCanvases(std::vector<Canvas*>& out) const {
  entries_.clear();
  for (const Ref<Canvas>& c : canvases_) {
    if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    entries_.push_back({c.Get()});
  }
  const auto rootIndex = [](const Entry& e) {
    if (e.rootIndex < 0) e.rootIndex = e.canvas->transform().root().GetSiblingIndex();
    return e.rootIndex;
  };
  const auto before = [&](const Entry& a, const Entry& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder)
      return a.canvas->sortingOrder < b.canvas->sortingOrder;
    return rootIndex(a) < rootIndex(b);
  };
  // A stable insertion sort: a handful of canvases every frame, where std::stable_sort would ask
  // for scratch memory each time.
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    std::rotate(std::upper_bound(entries_.begin(), it, *it, before), it, it + 1);
  out.clear();
  for (const Entry& e : entries_)
    out.push_back(e.canvas);
}

void UISystem::Rebuild() {
  // The list is walked as it was sorted; taken out while in use, so a layout that asks for a
  // pass of its own gets a list of its own.
  std::vector<Canvas*> roots = std::move(rebuilding_);
  SortCanvases(roots);
  for (Canvas* canvas : roots) {
    canvas->FitToScreen();
    Visit(canvas->gameObject());
  }
  rebuilding_ = std::move(roots);
}

bool UISystem::Visit(GameObject& object) {
  // A subtree without layout controllers only syncs rects, which the layout and hierarchy
  // generations alone decide: while they are as they were at its last visit, it is skipped.
  // Controllers still run every pass, so what they read need not be tracked.
  const std::uint64_t layout = RectTransform::layoutGeneration();
  const std::uint64_t hierarchy = object.scene().hierarchyGeneration();
  RectTransform* rt = object.GetComponent<RectTransform>();
  if (rt && rt->quietLayoutGeneration_ == layout && rt->quietHierarchyGeneration_ == hierarchy)
    return false;
  if (rt) rt->Sync();
  bool holdsController = false;
  // Index loops, in case a controller adds components or children.
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    const Component& c = *object.components()[i];
    LayoutController* controller = c.layoutController();
    if (!controller) continue;
    holdsController = true;
    if (c.enabled() && !c.IsDestroyed()) controller->ApplyLayout();
  }
  const auto& children = object.transform().children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    GameObject& child = children[i]->gameObject();
    if (child.activeSelf() && Visit(child)) holdsController = true;
  }
  if (rt) {
    const bool quiet = !holdsController && layout == RectTransform::layoutGeneration() &&
                       hierarchy == object.scene().hierarchyGeneration();
    rt->quietLayoutGeneration_ = quiet ? layout : 0;
    rt->quietHierarchyGeneration_ = quiet ? hierarchy : 0;
  }
  return holdsController;
}

}  // namespace platform
