/*
 * Turns pointer presses and releases into button clicks and area events. OnPointer rebuilds the
 * layout, Raycast finds the topmost object that takes the pointer, and HandlerOf climbs from it to
 * the button or area that reacts. The press stores its handler's components in pressedButton_ and
 * pressedArea_, and the release consumes them. Moves change nothing.
 */
#include "platform/ui/event_system.h"

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_area.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace platform {
namespace {

// Disabled components count as absent, so HandlerOf climbs past a disabled button.
template <class T>
T* Enabled(const GameObject& object) {
  return object.FindComponent<T>([](const T& t) { return t.enabled(); });
}

bool TakesPointer(const GameObject& object) {
  return Enabled<Button>(object) || Enabled<PointerArea>(object) ||
         object.FindComponent<Graphic>(
             [](const Graphic& g) { return g.enabled() && g.raycastTarget; });
}

// Depth first in draw order, so the last hit found is the topmost.
void CollectTopmost(GameObject& object, Vec2 pixels, GameObject*& top) {
  // Checked before the object itself, so the group's own object is let through along with its
  // children.
  if (object.FindComponent<CanvasGroup>(
          [](const CanvasGroup& g) { return g.enabled() && !g.blocksRaycasts; }))
    return;
  if (TakesPointer(object)) {
    const auto* rt = object.GetComponent<RectTransform>();
    // Overwrites earlier hits; a child is visited after its parent and so wins over it.
    if (rt && rt->ContainsScreenPoint(pixels)) top = &object;
  }
  for (Transform* child : object.transform().children())
    if (child->gameObject().activeSelf()) CollectTopmost(child->gameObject(), pixels, top);
}

// The nearest object at or above the hit that handles the pointer.
GameObject* HandlerOf(GameObject* hit) {
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    GameObject& go = t->gameObject();
    if (Enabled<Button>(go) || Enabled<PointerArea>(go)) return &go;
  }
  return nullptr;
}

}  // namespace

EventSystem::EventSystem(Engine& engine)
    : input_(engine.Get<Input>()), ui_(engine.Get<UISystem>()) {
  input_.AddPointerListener([this](const PointerEvent& e) { OnPointer(e); });
}

EventSystem& EventSystem::Current() {
  return Engine::Current().Get<EventSystem>();
}

GameObject* EventSystem::Raycast(Vec2 pixels) const {
  GameObject* top = nullptr;
  // Relies on canvases() being in draw order, since a hit on a later canvas replaces an earlier
  // one.
  for (Canvas* canvas : ui_.canvases())
    CollectTopmost(canvas->gameObject(), pixels, top);
  return top;
}

bool EventSystem::IsPointerOverUI() const {
  return Raycast(input_.mousePosition()) != nullptr;
}

void EventSystem::OnPointer(const PointerEvent& event) {
  if (event.type == PointerEventType::Move) return;
  // A click in this frame may have opened or moved UI; hit what the player sees now.
  ui_.Rebuild();
  GameObject* handler = HandlerOf(Raycast(event.position));
  if (event.type == PointerEventType::Down) {
    pressedButton_ = handler ? Enabled<Button>(*handler) : nullptr;
    pressedArea_ = handler ? Enabled<PointerArea>(*handler) : nullptr;
    if (PointerArea* area = pressedArea_.Get()) area->onPointerDown.Invoke();
    return;
  }
  // Copied and cleared before any listener runs, so the press is already spent if one sends
  // another event.
  Ref<Button> pressed = pressedButton_;
  Ref<PointerArea> area = pressedArea_;
  pressedButton_.Reset();
  pressedArea_.Reset();
  // The area that took the press gets the release wherever the pointer ends up.
  if (area) area->onPointerUp.Invoke();
  if (pressed && handler && Enabled<Button>(*handler) == pressed.Get()) pressed->Click();
}

}  // namespace platform
