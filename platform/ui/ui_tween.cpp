/*
 * Builds tweens that move one value of a UI component towards a target. The factories hand a
 * getter and a setter to FieldTween, which guards both with a Ref, and ScheduleOn ties the result
 * to the component's transform.
 */
#include "platform/ui/ui_tween.h"

#include <memory>

#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"

namespace platform {
namespace {

// A tween of one field of a component that reads and writes nothing once the component is gone
// (it may be destroyed on its own, leaving its object and so the tween's binding in place).
template <class T, class C, class Get, class Set>
std::shared_ptr<ValueTween<T>> FieldTween(C& component, Get get, Set set, T target,
                                          float duration) {
  // Captured by value in both lambdas, because the tween outlives this call.
  Ref<C> ref(component);
  // The tween still expects a value when the component is gone, so the getter falls back to T{}, 0
  // for a float.
  return std::make_shared<ValueTween<T>>([ref, get] { return ref ? get(*ref) : T{}; },
                                         [ref, set](T v) {
                                           if (ref) set(*ref, v);
                                         },
                                         target, duration);
}

}  // namespace

Tween UITween::Color(Graphic& graphic, platform::Color target, float duration) {
  return ScheduleOn(graphic.transform(),
                    FieldTween<Vec4>(
                        graphic, [](Graphic& g) { return g.color; },
                        [](Graphic& g, Vec4 c) { g.color = c; }, target, duration));
}

Tween UITween::Fade(Graphic& graphic, float alpha, float duration) {
  return ScheduleOn(graphic.transform(),
                    FieldTween<float>(
                        graphic, [](Graphic& g) { return g.color.a; },
                        [](Graphic& g, float a) { g.color.a = a; }, alpha, duration));
}

Tween UITween::Fade(CanvasGroup& group, float alpha, float duration) {
  return ScheduleOn(group.transform(),
                    FieldTween<float>(
                        group, [](CanvasGroup& g) { return g.alpha; },
                        [](CanvasGroup& g, float a) { g.alpha = a; }, alpha, duration));
}

// Steps go through SetValue, so the slider's limits and whole-number rounding apply. Interpolation
// runs from the tween's stored start, not from value(), so rounding does not build up: 0 to 10 at
// eased progress 0.25 passes 2.5.
Tween UITween::Value(Slider& slider, float target, float duration) {
  return ScheduleOn(slider.transform(),
                    FieldTween<float>(
                        slider, [](Slider& s) { return s.value(); },
                        [](Slider& s, float v) { s.SetValue(v); }, target, duration));
}

}  // namespace platform
