#include "platform/scene.h"

#include <algorithm>

#include "platform/callback.h"

namespace platform {

Scene::Scene() = default;

Scene::~Scene() {
  // Tear down without lifecycle hooks: the game is gone, only memory is released.
  for (auto& object : objects_)
    object->components_.clear();
  objects_.clear();
}

GameObject& Scene::Create(std::string name, Transform* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *object;
  objects_.push_back(std::move(object));
  roots_.push_back(&ref.transform());
  if (parent) ref.transform().SetParent(parent, false);
  return ref;
}

Scene::Construction::Construction(Scene& scene) : scene_(scene) {
  ++scene_.constructionDepth_;
}

Scene::Construction::~Construction() {
  if (--scene_.constructionDepth_ == 0) scene_.EndConstruction();
}

void Scene::EndConstruction() {
  auto pending = std::move(pendingWake_);
  pendingWake_.clear();
  for (Component* c : pending)
    if (!c->IsDestroyed() && c->gameObject().activeInHierarchy()) Wake(*c);
}

void Scene::Register(Component& component) {
  HierarchyChanged();
  updates_.all.push_back(&component);
  lateUpdates_.all.push_back(&component);
  pendingStart_.push_back(&component);
  if (constructing()) {
    pendingWake_.push_back(&component);
  } else if (component.gameObject().activeInHierarchy()) {
    Wake(component);
  }
}

void Scene::Wake(Component& c) {
  if (c.IsDestroyed()) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    LifecycleChanged();
    c.Awake();
  }
  if (c.enabled_ && !c.enabledCalled_ && !c.IsDestroyed() && c.gameObject().activeInHierarchy()) {
    c.enabledCalled_ = true;
    c.OnEnable();
  }
}

void Scene::RunStarts() {
  // Components that are not active yet wait for a later frame; Start may add new ones. While
  // nothing has changed since they were last found waiting, they are still waiting.
  if (startsCheckedStamp_ == lifecycleStamp()) return;
  startsCheckedStamp_ = lifecycleStamp();
  // Kept from frame to frame to reuse its memory.
  std::vector<Component*>& waiting = stillWaiting_;
  waiting.clear();
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (c->IsDestroyed()) continue;
    if (!c->awoken_ || !c->isActiveAndEnabled()) {
      waiting.push_back(c);
      continue;
    }
    c->started_ = true;
    LifecycleChanged();
    c->Start();
  }
  std::swap(pendingStart_, waiting);
}

template <bool Component::*Has, void (Component::*Hook)()>
void Scene::RunHook(HookList& list) {
  // The flags first: most components listed but not running have never started.
  const auto runs = [](const Component* c) {
    return c && c->*Has && c->started_ && c->isActiveAndEnabled();
  };
  if (list.readyStamp != lifecycleStamp()) {
    list.ready.clear();
    for (std::size_t i = 0; i < list.all.size(); ++i)
      if (runs(list.all[i])) list.ready.push_back(i);
    list.readyStamp = lifecycleStamp();
  }
  // Components added by a hook wait for the next frame.
  const std::size_t count = list.all.size();
  bool lacking = false;
  std::size_t next = 0;  // the first of `all` not dealt with yet
  for (const std::size_t i : list.ready) {
    if (list.readyStamp != lifecycleStamp()) break;
    Component* c = list.all[i];
    (c->*Hook)();
    lacking = lacking || !(c->*Has);
    next = i + 1;
  }
  if (list.readyStamp != lifecycleStamp()) {
    // A hook changed what may run: the rest is checked one by one, as it comes.
    for (std::size_t i = next; i < count; ++i) {
      Component* c = list.all[i];
      if (runs(c)) (c->*Hook)();
      lacking = lacking || (c && !(c->*Has));
    }
  }
  if (lacking) {
    std::erase_if(list.all, [](Component* c) { return c && !(c->*Has); });
    list.readyStamp = 0;
  }
}

void Scene::RunUpdates() {
  RunHook<&Component::hasUpdate_, &Component::Update>(updates_);
}

void Scene::RunLateUpdates() {
  RunHook<&Component::hasLateUpdate_, &Component::LateUpdate>(lateUpdates_);
}

void Scene::Destroy(GameObject& object, float delay) {
  pendingDestroy_.push_back({Ref<Object>(static_cast<Object*>(&object)), gameTime_ + delay});
}

void Scene::Destroy(Component& component, float delay) {
  pendingDestroy_.push_back({Ref<Object>(static_cast<Object*>(&component)), gameTime_ + delay});
}

void Scene::DestroyImmediate(Component& c) {
  if (c.IsDestroyed()) return;
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
  if (c.awoken_) c.OnDestroy();
  c.MarkDestroyed();
  HierarchyChanged();
  GameObject& owner = *c.gameObject_;
  auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                         [&](const auto& p) { return p.get() == &c; });
  if (it == owner.components_.end()) return;
  for (HookList* list : {&updates_, &lateUpdates_})
    std::replace(list->all.begin(), list->all.end(), &c, static_cast<Component*>(nullptr));
  graveyard_.push_back(std::move(*it));
  owner.components_.erase(it);
}

void Scene::DestroyImmediate(GameObject& object) {
  if (object.IsDestroyed() || object.destroying_) return;
  const bool wasActive = object.activeInHierarchy();
  object.destroying_ = true;
  HierarchyChanged();
  if (wasActive) object.Deactivate();
  ++object.lifeEpoch_;
  // Children first, so a parent's OnDestroy still sees its own components.
  while (!object.transform().children().empty())
    DestroyImmediate(object.transform().children().back()->gameObject());
  for (auto& c : object.components_) {
    if (c->IsDestroyed()) continue;
    if (c->awoken_) c->OnDestroy();
    c->MarkDestroyed();
  }
  // Both lists are looked through from the back: what goes is mostly what came last (a coin, a
  // bubble, a buyer) among thousands of objects and hundreds of roots.
  auto& siblings = object.transform().Siblings();
  const auto place = std::find(siblings.rbegin(), siblings.rend(), &object.transform());
  if (place != siblings.rend()) siblings.erase(std::next(place).base());
  object.transform().parent_ = nullptr;
  HierarchyChanged();
  object.MarkDestroyed();
  const auto it = std::find_if(objects_.rbegin(), objects_.rend(),
                               [&](const auto& p) { return p.get() == &object; });
  graveyard_.push_back(std::move(*it));
  objects_.erase(std::next(it).base());
}

void Scene::EndOfFrame() {
  // Index loop: an OnDestroy hook may schedule further destruction.
  std::vector<PendingDestroy> later;
  for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
    PendingDestroy entry = pendingDestroy_[i];
    Object* target = entry.target.Get();
    if (!target) continue;
    if (entry.due > gameTime_) {
      later.push_back(entry);
    } else if (auto* object = dynamic_cast<GameObject*>(target)) {
      DestroyImmediate(*object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
      DestroyImmediate(*component);
    }
  }
  pendingDestroy_ = std::move(later);
  ReleaseDestroyed();
}

void Scene::ReleaseDestroyed() {
  if (graveyard_.empty()) return;
  std::erase_if(pendingStart_, [](Component* c) { return c->IsDestroyed(); });
  std::erase_if(pendingWake_, [](Component* c) { return c->IsDestroyed(); });
  // Destroyed components of destroyed objects are still listed until their object is released.
  for (HookList* list : {&updates_, &lateUpdates_}) {
    std::erase_if(list->all, [](Component* c) { return !c || c->IsDestroyed(); });
    list->readyStamp = 0;
  }
  graveyard_.clear();
}

void Scene::ForEachObject(const Callback<void(GameObject&)>& visit) const {
  Callback<void(Transform&)> walk = [&](Transform& t) {
    visit(t.gameObject());
    for (std::size_t i = 0; i < t.children().size(); ++i)
      walk(*t.children()[i]);
  };
  for (std::size_t i = 0; i < roots_.size(); ++i)
    walk(*roots_[i]);
}

GameObject* Scene::Find(std::string_view name) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& g) {
    if (!found && g.name == name) found = &g;
  });
  return found;
}

}  // namespace platform
