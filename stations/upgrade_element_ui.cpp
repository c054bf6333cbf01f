/*
 * Fills in one upgrade row and plays its effects. Init sets the texts, price, button and slider,
 * then colours the price through UpdatePrice and starts Sparkle. UpdatePrice can be run again
 * whenever the stored money changes, as it compares against the price Init kept. Both effects are
 * spawned under the canvas and destroy themselves when their scaling ends.
 */
#include "stations/upgrade_element_ui.h"

#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/game_settings.h"
#include "core/sound_holder.h"
#include "platform/callback.h"
#include "platform/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace market {

using platform::Tween;
using platform::Vec3;

namespace {

// Overlay effects live on the canvas so they outlive the row that made them.
platform::Transform* CanvasTransform() {
  GameManager* manager = GameManager::Instance.Get();
  return manager && manager->canvas ? &manager->canvas->transform() : nullptr;
}

}  // namespace

void UpgradeElementUI::Init(std::shared_ptr<const platform::Sprite> icon, std::int32_t level,
                            float fraction, const std::string& text, std::int32_t cost,
                            platform::Callback<void()> action,
                            const std::optional<std::string>& curValue) {
  if (sprite) sprite->sprite = std::move(icon);
  if (lvl) lvl->SetText("LV." + std::to_string(level));
  if (discription) discription->SetText(text);
  price = cost;
  if (priceTxt) priceTxt->SetText(std::to_string(cost));
  if (button) {
    // Cleared first so that a second Init replaces the buy action; two listeners would both run on
    // one click.
    button->onClick.RemoveAllListeners();
    if (action) button->onClick.AddListener(std::move(action));
  }
  if (curValue) {
    if (slider) slider->SetValue(fraction);
    if (percent) percent->SetText(*curValue);
  } else if (slider) {
    slider->gameObject().SetActive(false);
  }
  UpdatePrice();
  StartRoutine(Sparkle());
}

void UpgradeElementUI::UpdatePrice() {
  // Money equal to the price is enough: with a price of 50, 50 shows as affordable and 49 as
  // short.
  const bool shortOfMoney = GameData::GetPlayerMoney() < price;
  if (priceTxt) priceTxt->color = shortOfMoney ? kShortColor : kAffordColor;
  if (buttonImage) buttonImage->sprite = shortOfMoney ? inactiveButton : activeButton;
}

platform::Routine UpgradeElementUI::Sparkle() {
  // The position is read a frame after Init, by when layout may have moved the new row and its
  // slider handle.
  co_await platform::NextFrame{};
  platform::Transform* canvas = CanvasTransform();
  if (!sparkle || !canvas) co_return;
  Vec3 at = transform().position();
  if (slider && slider->handleRect) at = slider->handleRect->transform().position();
  platform::GameObject& effect =
      sparkle.Instantiate(at + Vec3(1.0f, 0.0f, 0.0f), platform::kIdentityRotation, canvas);
  platform::Transform& t = effect.transform();
  // Read before the scale is zeroed, since it is the size the tween grows to.
  const Vec3 scale = t.localScale();
  t.SetLocalScale(Vec3(0.0f));
  platform::Ref<platform::GameObject> handle(effect);
  Tween::Scale(t, scale, kSparkleTime)
      .SetLoops(2, platform::LoopType::Yoyo)
      .SetOwner(effect)
      .OnComplete([handle] {
        if (handle) handle->scene().Destroy(*handle);
      });
}

// The panel destroys the row right after this call, so the tweens capture handles to the effect
// and its image, not the row, and are owned by the effect.
void UpgradeElementUI::Upgrade() {
  platform::Transform* canvas = CanvasTransform();
  if (glow && canvas) {
    const Vec3 at = button ? button->transform().position() : transform().position();
    platform::GameObject& effect = glow.Instantiate(at, platform::kIdentityRotation, canvas);
    platform::Ref<platform::GameObject> handle(effect);
    if (auto* image = effect.GetComponent<platform::Image>()) {
      platform::Ref<platform::Image> picture(image);
      // Fades over the same 0.2 s as the scaling below, whose completion destroys the effect.
      Tween::To<float>([picture] { return picture ? picture->color.a : 0.0f; },
                       [picture](float a) {
                         if (picture) picture->color.a = a;
                       },
                       0.0f, kGlowTime)
          .SetOwner(effect);
    }
    Tween::Scale(effect.transform(), Vec3(kGlowScale), kGlowTime)
        .SetOwner(effect)
        .OnComplete([handle] {
          if (handle) handle->scene().Destroy(*handle);
        });
  }
  if (SoundHolder::Default) SoundHolder::Default->PlayFromSoundPack("Buy", false);
  // Felt in the hand as well as heard.
  GameSettings::Vibrate(GameSettings::kBuyBuzzMs);
}

}  // namespace market
