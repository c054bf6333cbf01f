/*
 * Dresses a character at start-up and again on each WearCloths call, running the four slots
 * through one routine that replaces the slot's current piece.
 */
#include "customers/wear.h"

#include <string>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace market {

void Wear::Start() {
  WearCloths();
}

void Wear::WearCloths() {
  WearSlot(hat, cloths.hat, cloths.curHat, "hat");
  WearSlot(body, cloths.body, cloths.curBody, "body");
  WearSlot(pants, cloths.pants, cloths.curPants, "pants");
  WearSlot(shoes, cloths.shoes, cloths.curShoes, "shoes");
}

void Wear::WearSlot(int index, const std::vector<platform::PrefabOf<Cloth>>& pieces,
                    platform::Ref<Cloth>& current, const char* slot) {
  if (index <= 0) return;
  // With three pieces, index 3 takes pieces[2]; index 4, or an entry with no prefab, is logged.
  if (index > static_cast<int>(pieces.size()) || !pieces[index - 1]) {
    // A designer slip must not take the character down: it keeps what it wears.
    platform::Log::Error("\"" + gameObject().name + "\" has no " + slot + " number " +
                         std::to_string(index));
    return;
  }
  // Without this, dressing a second time would leave the earlier piece on the character under the
  // new one.
  if (current) gameObject().scene().Destroy(current->gameObject());
  Cloth& piece = pieces[index - 1].Instantiate(&transform());
  current = &piece;
  if (skinnedMeshRenderer) piece.Init(*skinnedMeshRenderer);
}

}  // namespace market
