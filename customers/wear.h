#pragma once

#include <vector>

#include "customers/cloth.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/prefab.h"
#include "platform/skinned_mesh_renderer.h"

namespace market {

// Dresses a character: one piece per slot, chosen by index, each bound to the body's skeleton.
class Wear : public platform::Component {
 public:
  struct Cloths {
    std::vector<platform::PrefabOf<Cloth>> hat, body, pants, shoes;
    platform::Ref<Cloth> curHat, curBody, curPants, curShoes;
  };

  platform::Ref<platform::SkinnedMeshRenderer> skinnedMeshRenderer;
  Cloths cloths;
  // 0: leave the slot as it is; i >= 1: element i - 1 of the slot's pieces.
  int hat = 0;
  int body = 0;
  int pants = 0;
  int shoes = 0;

  void WearCloths();
  void Start() override;

 private:
  void WearSlot(int index, const std::vector<platform::PrefabOf<Cloth>>& pieces,
                platform::Ref<Cloth>& current, const char* slot);
};

}  // namespace market
