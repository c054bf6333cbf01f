#include "platform/physics.h"

#include <algorithm>

#include "platform/game_object.h"

namespace platform {

Physics::Physics(Engine& engine) {
  engine.OnPhase(FramePhase::Triggers, [this] { UpdateTriggers(); });
  engine.OnPhase(FramePhase::AfterLateUpdate, [this] { ResolveSolids(); });
}

void Physics::Register(Collider& collider) {
  if (collider.physics_) return;
  collider.physics_ = this;
  collider.serial_ = nextSerial_++;
  colliders_.push_back(&collider);
}

void Physics::Unregister(Collider& collider) {
  collider.physics_ = nullptr;
  std::erase(colliders_, &collider);
  EndContacts([&](const Contact& c) { return c.body == &collider || c.other == &collider; });
}

void Physics::Register(Rigidbody& body) {
  if (body.physics_) return;
  body.physics_ = this;
  bodies_.push_back(&body);
}

void Physics::Unregister(Rigidbody& body) {
  body.physics_ = nullptr;
  std::erase(bodies_, &body);
  GameObject* object = &body.gameObject();
  EndContacts([&](const Contact& c) { return &c.body->gameObject() == object; });
}

void Physics::GatherEntries() {
  ++pass_;
  for (Rigidbody* body : bodies_) {
    for (const auto& component : body->gameObject().components()) {
      auto* collider = dynamic_cast<Collider*>(component.get());
      if (collider && collider->physics_ == this) collider->bodyPass_ = pass_;
    }
  }
  entries_.clear();
  bodyEntries_.clear();
  for (Collider* collider : colliders_) {
    if (collider->bodyPass_ == pass_) bodyEntries_.push_back(entries_.size());
    Shape shape = collider->worldShape();
    entries_.push_back({collider, shape, BoundsOf(shape)});
  }
}

std::vector<Physics::Contact> Physics::FindTriggerContacts() const {
  std::vector<Contact> found;
  for (std::size_t bodyIndex : bodyEntries_) {
    const Entry& body = entries_[bodyIndex];
    for (const Entry& other : entries_) {
      if (!body.collider->isTrigger && !other.collider->isTrigger) continue;
      if (&other.collider->gameObject() == &body.collider->gameObject()) continue;
      // Two bodies meet once, from the side of the earlier registered collider.
      if (other.collider->bodyPass_ == pass_ && other.collider->serial_ < body.collider->serial_)
        continue;
      if (!body.bounds.Intersects(other.bounds)) continue;
      if (ShapesOverlap(body.shape, other.shape)) found.push_back({body.collider, other.collider});
    }
  }
  return found;
}

void Physics::UpdateTriggers() {
  GatherEntries();
  std::vector<Contact> now = FindTriggerContacts();
  auto contains = [](const std::vector<Contact>& list, const Contact& c) {
    return std::find(list.begin(), list.end(), c) != list.end();
  };
  for (const Contact& c : contacts_)
    if (!contains(now, c)) queue_.push_back({c, false});
  for (const Contact& c : now)
    if (!contains(contacts_, c)) queue_.push_back({c, true});
  contacts_ = std::move(now);
  Drain();
}

void Physics::EndContacts(const std::function<bool(const Contact&)>& ends) {
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    if (!ends(*it)) {
      ++it;
      continue;
    }
    const Contact ended = *it;
    it = contacts_.erase(it);
    // Neither side has heard of a pair whose enter is still waiting: drop it instead of exiting.
    auto pending = std::find_if(queue_.begin(), queue_.end(),
                                [&](const Event& e) { return e.enter && e.contact == ended; });
    if (pending != queue_.end()) {
      queue_.erase(pending);
    } else {
      queue_.push_back({ended, false});
    }
  }
  Drain();
}

void Physics::Drain() {
  if (draining_) return;  // the outer drain delivers what callbacks add
  draining_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{draining_};
  // Colliders in the queue may be destroyed by earlier callbacks; their memory is released only
  // at the end of the frame, after every drain has finished.
  while (!queue_.empty()) {
    const Event event = queue_.front();
    queue_.pop_front();
    Collider& body = *event.contact.body;
    Collider& other = *event.contact.other;
    Deliver(other.gameObject(), body, event.enter);
    Deliver(body.gameObject(), other, event.enter);
  }
}

void Physics::Deliver(GameObject& receiver, Collider& other, bool enter) {
  if (receiver.IsDestroyed()) return;
  // A snapshot: callbacks may add or destroy components of the receiver.
  std::vector<Component*> components;
  for (const auto& c : receiver.components())
    components.push_back(c.get());
  for (Component* c : components) {
    if (c->IsDestroyed() || !c->gameObject().activeInHierarchy()) continue;
    if (enter) {
      c->OnTriggerEnter(other);
    } else {
      c->OnTriggerExit(other);
    }
  }
}

void Physics::ResolveSolids() {
  GatherEntries();
  std::vector<const Entry*> solids;
  for (const Entry& e : entries_)
    if (!e.collider->isTrigger && e.collider->bodyPass_ != pass_) solids.push_back(&e);
  if (solids.empty()) return;

  for (Rigidbody* body : bodies_) {
    if (body->isKinematic) continue;
    for (std::size_t bodyIndex : bodyEntries_) {
      Collider& mover = *entries_[bodyIndex].collider;
      if (mover.isTrigger || &mover.gameObject() != &body->gameObject()) continue;
      Shape shape = mover.worldShape();
      for (int pass = 0; pass < kSolidPasses; ++pass) {
        bool moved = false;
        for (const Entry* solid : solids) {
          const Bounds bounds = BoundsOf(shape);
          if (!bounds.Intersects(solid->bounds) || !ShapesOverlap(shape, solid->shape)) continue;
          const Vec3 push = HorizontalPushOut(shape, solid->shape);
          const float vertical = std::min(bounds.max().y - solid->bounds.min().y,
                                          solid->bounds.max().y - bounds.min().y);
          if (push == Vec3(0.0f) || vertical < glm::length(push)) continue;
          body->transform().Translate(push);
          shape = mover.worldShape();
          moved = true;
        }
        if (!moved) break;
      }
    }
  }
}

}  // namespace platform
