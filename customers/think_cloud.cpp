/*
 * Fills the bubble's picture and text, skipping whichever of the two references is not set.
 */
#include "customers/think_cloud.h"

namespace market {

void ThinkCloud::Init(std::shared_ptr<const platform::Sprite> sprite, std::string txt) {
  if (spriteRenderer) spriteRenderer->sprite = std::move(sprite);
  if (text) text->SetText(std::move(txt));
}

}  // namespace market
