/*
 * Combines the canvas groups that apply to an object by walking from it up to the root; disabled
 * groups have no effect.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"

namespace platform {
namespace {
template <class Visit>
void ForEachGroupUp(const GameObject& object, Visit visit) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    for (CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>())
      if (group->enabled()) visit(*group);
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
  float product = 1.0f;
  ForEachGroupUp(object, [&](const CanvasGroup& g) {
    // Groups at 0.5 and 0.5 give 0.25, and an alpha of 2 counts as 1; a NaN or infinite one leaves
    // the product unchanged.
    product *= std::isfinite(g.alpha) ? std::clamp(g.alpha, 0.0f, 1.0f) : 1.0f;
  });
  return product;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
  bool interactable = true;
  ForEachGroupUp(object,
                 [&](const CanvasGroup& g) { interactable = interactable && g.interactable; });
  return interactable;
}

}  // namespace platform
