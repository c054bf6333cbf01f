#pragma once

#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/texture.h"
#include "render/draw_list.h"
#include "render/font.h"

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace render {

// Quads for UI graphics, placed by their rect transforms: in pixels under a screen canvas, in
// world units for labels that stand in the scene.
class UiDrawing {
 public:
  UiDrawing(const FontAtlas& font, std::shared_ptr<const platform::Texture> fontTexture)
      : font_(font), fontTexture_(std::move(fontTexture)) {}

  void AddImage(platform::Image& image, std::vector<QuadDraw>& out) const;
  void AddText(platform::Text& text, std::vector<QuadDraw>& out) const;
  // Every graphic of the active subtree, parents under their children, siblings in order.
  void AddTree(platform::GameObject& root, std::vector<QuadDraw>& out) const;

 private:
  const FontAtlas& font_;
  std::shared_ptr<const platform::Texture> fontTexture_;
};

}  // namespace render
