#include "platform/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/callback.h"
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
  ++membership_;
}

void Physics::Unregister(Collider& collider) {
  collider.physics_ = nullptr;
  std::erase(colliders_, &collider);
  ++membership_;
  EndContacts([&](const Contact& c) { return c.body == &collider || c.other == &collider; });
}

void Physics::Register(Rigidbody& body) {
  if (body.physics_) return;
  body.physics_ = this;
  bodies_.push_back(&body);
  ++membership_;
}

void Physics::Unregister(Rigidbody& body) {
  body.physics_ = nullptr;
  std::erase(bodies_, &body);
  ++membership_;
  GameObject* object = &body.gameObject();
  EndContacts([&](const Contact& c) { return &c.body->gameObject() == object; });
}

void Physics::MarkOnBody() {
  // A collider is on a body when its object carries one; a sorted list of those objects answers
  // that without casting every component of every body.
  bodyObjects_.clear();
  for (Rigidbody* body : bodies_)
    bodyObjects_.push_back(&body->gameObject());
  std::sort(bodyObjects_.begin(), bodyObjects_.end());
  for (Collider* c : colliders_)
    c->onBody_ = std::binary_search(bodyObjects_.begin(), bodyObjects_.end(), &c->gameObject());
  onBodyMembership_ = membership_;
}

bool Physics::TakesAll(bool kept) const {
  if (kept) {
    return std::any_of(pass_->bodyEntries.begin(), pass_->bodyEntries.end(),
                       [&](std::size_t i) { return pass_->entries[i].collider->isTrigger; });
  }
  return std::any_of(colliders_.begin(), colliders_.end(),
                     [](const Collider* c) { return c->onBody_ && c->isTrigger; });
}

bool Physics::Refresh(bool triggers, bool all) {
  std::vector<Entry>& entries = pass_->entries;
  // The registered colliders in order, each taken one where the kept lists have it.
  std::size_t next = 0;
  bool flipped = false;
  for (const Collider* c : colliders_) {
    if (!Takes(*c, triggers, all)) continue;
    if (next == entries.size() || entries[next].collider != c) return false;
    Entry& entry = entries[next++];
    (void)c->world();  // brings the kept volume up to date
    flipped |= entry.trigger != c->isTrigger;
    entry.trigger = c->isTrigger;
  }
  if (next != entries.size()) return false;
  pass_->fixturesChanged = flipped || fixtureReshapes_ != pass_->fixtureReshapes;
  pass_->changed = pass_->fixturesChanged || bodyReshapes_ != pass_->bodyReshapes;
  pass_->bodyReshapes = bodyReshapes_;
  pass_->fixtureReshapes = fixtureReshapes_;
  if (pass_->changed) {
    for (std::size_t i = 0; i < entries.size(); ++i)
      pass_->bounds[i] = entries[i].world->bounds;
  }
  return true;
}

void Physics::GatherEntries(bool triggers) {
  if (onBodyMembership_ != membership_) MarkOnBody();
  pass_ = &passes_[triggers ? 1 : 0];
  std::vector<Entry>& entries = pass_->entries;
  std::vector<Bounds>& bounds = pass_->bounds;
  // While no collider came or went, the same ones still take part unless one turned between
  // trigger and solid.
  const bool kept = pass_->membership == membership_;
  const bool all = triggers && TakesAll(kept);
  if (kept && Refresh(triggers, all)) return;
  entries.clear();
  bounds.clear();
  pass_->bodyEntries.clear();
  for (Collider* c : colliders_) {
    if (!Takes(*c, triggers, all)) continue;
    const bool onBody = c->onBody_;
    if (onBody) pass_->bodyEntries.push_back(entries.size());
    const Collider::World& world = c->world();
    // Field by field in place: a whole entry built aside and copied in stalls on its own stores.
    Entry& entry = entries.emplace_back();
    entry.collider = c;
    entry.object = &c->gameObject();
    entry.world = &world;
    entry.serial = c->serial_;
    entry.trigger = c->isTrigger;
    entry.onBody = onBody;
    bounds.push_back(world.bounds);
  }
  pass_->membership = membership_;
  pass_->bodyReshapes = bodyReshapes_;
  pass_->fixtureReshapes = fixtureReshapes_;
  pass_->changed = true;
  pass_->fixturesChanged = true;
}

std::vector<Physics::Contact> Physics::FindTriggerContacts() const {
  std::vector<Contact> found;
  for (std::size_t bodyIndex : pass_->bodyEntries) {
    const Entry& body = pass_->entries[bodyIndex];
    candidates_.clear();
    pass_->broadPhase.Query(pass_->bounds[bodyIndex], candidates_);
    for (std::uint32_t i : candidates_) {
      const Entry& other = pass_->entries[i];
      if (!body.trigger && !other.trigger) continue;
      if (other.object == body.object) continue;
      // Two bodies meet once, from the side of the earlier registered collider.
      if (other.onBody && other.serial < body.serial) continue;
      if (ShapesOverlap(body.world->shape, other.world->shape))
        found.push_back({body.collider, other.collider});
    }
  }
  return found;
}

void Physics::UpdateTriggers() {
  GatherEntries(true);
  // The same volumes meet as before: nothing starts or ends.
  if (!pass_->changed) {
    Drain();
    return;
  }
  pass_->broadPhase.Build(pass_->bounds);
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

void Physics::EndContacts(const Callback<bool(const Contact&)>& ends) {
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
  GatherEntries(false);
  if (pass_->fixturesChanged) {
    solids_.clear();
    solidBounds_.clear();
    for (std::size_t i = 0; i < pass_->entries.size(); ++i) {
      if (pass_->entries[i].trigger || pass_->entries[i].onBody) continue;
      solids_.push_back(i);
      solidBounds_.push_back(pass_->bounds[i]);
    }
    pass_->broadPhase.Build(solidBounds_);
  }
  if (solids_.empty()) return;
  for (Rigidbody* body : bodies_) {
    if (body->isKinematic) {
      body->restsClear_ = false;  // it may be moved anywhere before it is pushed again
      continue;
    }
    // A body that stayed where the last pass left it clear, among the same walls, would be
    // walked nowhere and pushed nowhere.
    if (!pass_->changed && body->restsClear_ && body->settled_ &&
        SameBits(body->transform().position(), body->settledPosition_))
      continue;
    Resolve(*body);
  }
}

void Physics::Resolve(Rigidbody& body) {
  Transform& t = body.transform();
  const Vec3 reached = t.position();
  const Vec3 way = body.settled_ ? reached - body.settledPosition_ : Vec3(0.0f);
  const float distance = glm::length(Vec2(way.x, way.z));
  const int steps = distance > kTeleportDistance
                        ? 1
                        : std::max(1, static_cast<int>(std::ceil(distance / kSweepStep)));
  if (steps > 1) t.SetPosition(body.settledPosition_);
  bool pushed = false;
  for (int step = 0; step < steps; ++step) {
    if (steps > 1) t.Translate(way / static_cast<float>(steps));
    pushed = false;
    for (std::size_t bodyIndex : pass_->bodyEntries) {
      const Entry& mover = pass_->entries[bodyIndex];
      if (!mover.trigger && mover.object == &body.gameObject())
        pushed |= PushOutOfSolids(body, mover);
    }
  }
  body.settledPosition_ = t.position();
  body.settled_ = true;
  body.restsClear_ = !pushed;
}

bool Physics::PushOutOfSolids(Rigidbody& body, const Entry& mover) {
  Shape shape = mover.collider->worldShape();
  bool pushed = false;
  for (int pass = 0; pass < kSolidPasses; ++pass) {
    bool moved = false;
    candidates_.clear();
    pass_->broadPhase.Query(BoundsOf(shape), candidates_);
    for (std::uint32_t candidate : candidates_) {
      const Shape& solid = pass_->entries[solids_[candidate]].world->shape;
      const Bounds& solidBox = solidBounds_[candidate];
      const Bounds box = BoundsOf(shape);
      if (!box.Intersects(solidBox) || !ShapesOverlap(shape, solid)) continue;
      const Vec3 push = HorizontalPushOut(shape, solid);
      const float vertical =
          std::min(box.max().y - solidBox.min().y, solidBox.max().y - box.min().y);
      if (push == Vec3(0.0f) || vertical < glm::length(push)) continue;
      body.transform().Translate(push);
      shape = mover.collider->worldShape();
      moved = true;
    }
    pushed |= moved;
    if (!moved) break;
  }
  return pushed;
}

}  // namespace platform
