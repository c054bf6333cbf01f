#include "app/lib/tutorial_report.h"

#include "persistence/stored_keys.h"
#include "platform/material.h"
#include "platform/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tutorial/jump_arrow.h"

namespace market {

nlohmann::json TutorialReport(const platform::Scene& scene) {
  nlohmann::json arrows = nlohmann::json::array();
  for (const JumpArrow* arrow : scene.FindObjectsOfType<JumpArrow>()) {
    const platform::Vec3 p = arrow->transform().position();
    arrows.push_back(
        {{"position", {p.x, p.y, p.z}}, {"text", arrow->txt ? arrow->txt->text() : ""}});
  }
  nlohmann::json spot = nullptr;
  for (const platform::Image* image : scene.FindObjectsOfType<platform::Image>()) {
    if (!image->material || image->material->shader() != platform::ShaderKind::UiSpotlight)
      continue;
    const platform::Vec4 at = image->material->GetVector("_ScreenCoord");
    spot = {at.x, at.y};
  }
  return {{"stage", platform::Prefs::GetInt(keys::kTutorial, 0)},
          {"arrows", std::move(arrows)},
          {"spot", std::move(spot)}};
}

}  // namespace market
