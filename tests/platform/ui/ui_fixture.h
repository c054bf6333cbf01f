#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace platform::testing {

// The engine's own 1080 x 1920 screen (one overlay unit per pixel) with one canvas, stepped frame
// by frame.
class UiWorld : public ::testing::Test {
 protected:
  // A rect under parent, placed by its centre in overlay units from the parent's centre.
  RectTransform& AddRect(const std::string& name, Transform& parent, Vec2 centre, Vec2 size) {
    GameObject& go = engine.scene().Create(name, &parent);
    RectTransform& rt = RectTransform::Of(go);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(centre);
    return rt;
  }

  void Frame() { engine.Step(1.0 / 60.0); }

  // Screen pixel of an overlay point given from the screen centre.
  static Vec2 Pixel(Vec2 fromCentre) { return Vec2(540.0f, 960.0f) + fromCentre; }

  Engine engine;
  GameObject& canvasObject = engine.scene().Create("Canvas");
  Canvas& canvas = canvasObject.AddComponent<Canvas>();
  Transform& root = canvasObject.transform();
};

}  // namespace platform::testing
