#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/broad_phase.h"
#include "platform/callback.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/rigidbody.h"

namespace platform {

// Trigger events and solid blocking for the colliders of the scene.
//
// Triggers (frame phase Triggers): every collider on a body's own object is compared with every
// other collider where at least one of the two is a trigger. Pairs that start overlapping send
// OnTriggerEnter, pairs that stop send OnTriggerExit, each to every component of both objects:
// the trigger's object receives the body's collider, the body's object the trigger collider.
// A component hears events while its object is active, whether or not the component itself is
// enabled (as in the usual engines).
//
// Disabling a collider or its body, or deactivating or destroying its object, ends its pairs at
// once: the exits go out right away, before the call returns, to whichever side is still active
// (a deactivated object's own components hear nothing). A pair whose enter had not been
// delivered yet is dropped silently instead. Events raised from inside a callback are queued and
// delivered in order after it returns, so callbacks may enable, disable or destroy anything.
//
// Solids (frame phase AfterLateUpdate, the same frame as the move): a non-kinematic body whose
// solid collider overlaps a solid collider of an object without a body is moved out along the
// shortest way on the ground plane. A solid that the body overlaps less vertically than
// horizontally (a floor under it, a ceiling over it) is left alone: bodies walk, they never climb.
//
// Most frames little moves: a pass whose colliders are all as they were last time keeps what it
// found then (the same pairs, no events), and a body still where it settled clear of every solid
// is not pushed again.
class Physics : public EngineSystem {
 public:
  explicit Physics(Engine& engine);

  // Blocking is resolved in a few passes so that a body pushed out of one wall into another ends
  // clear of both.
  static constexpr int kSolidPasses = 4;
  // A body that moved further than this since the last pass is walked there in steps of it, so a
  // long frame cannot carry it through a thin wall (the shortest way out would be the far side).
  static constexpr float kSweepStep = 0.25f;
  // Moves longer than this are placements, not walks, and are not swept.
  static constexpr float kTeleportDistance = 4.0f;

  // The engine runs these in their frame phases; tests and tools may call them directly.
  void UpdateTriggers();
  void ResolveSolids();

 private:
  friend class Collider;
  friend class Rigidbody;

  struct Contact {
    Collider* body;
    Collider* other;
    bool operator==(const Contact&) const = default;
  };
  struct Event {
    Contact contact;
    bool enter;
  };
  // A collider as seen by one pass, with what the pair tests read kept together.
  struct Entry {
    Collider* collider;
    GameObject* object;
    // The collider's kept volume, as gathered: a pass reads no collider's world shape again but
    // the moving body's own, which it takes a copy of, so this stays what was gathered.
    const Collider::World* world;
    std::uint64_t serial;
    bool trigger;
    bool onBody;
  };

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);

  // Makes the pass's lists hold the registered colliders that can take part in it, in their
  // registration order: blocking takes the solid ones, triggers those that can be in a pair
  // (the triggers and the colliders on bodies, and the solid ones too while a body carries a
  // trigger).
  void GatherEntries(bool triggers);
  static bool Takes(const Collider& c, bool triggers, bool all) {
    return triggers ? all || c.isTrigger || c.onBody_ : !c.isTrigger;
  }
  // Whether the trigger pass takes every collider, as it does while some body carries a trigger;
  // from the kept lists when `kept`, which then hold every collider on a body.
  bool TakesAll(bool kept) const;
  // Brings the volumes of the kept lists up to date and notes whether any changed; false when
  // the pass would take other colliders than it kept, and the lists must be gathered again.
  bool Refresh(bool triggers, bool all);
  std::vector<Contact> FindTriggerContacts() const;
  // Pushes the body's solid collider `mover` out of every solid it overlaps, in a few passes;
  // whether it moved the body.
  bool PushOutOfSolids(Rigidbody& body, const Entry& mover);
  // Walks the body from where the last pass left it to where it is now, pushing it out of the
  // solids on the way.
  void Resolve(Rigidbody& body);
  void EndContacts(const Callback<bool(const Contact&)>& ends);
  void Drain();
  static void Deliver(GameObject& receiver, Collider& other, bool enter);

  std::vector<Collider*> colliders_;  // registration order
  std::vector<Rigidbody*> bodies_;
  std::vector<Contact> contacts_;  // pairs overlapping as of the last trigger pass
  std::deque<Event> queue_;
  bool draining_ = false;
  std::uint64_t nextSerial_ = 1;
  // Grows as colliders and bodies come and go: which colliders take part, and which sit on a
  // body, change only then.
  std::uint64_t membership_ = 1;
  void MarkOnBody();
  std::uint64_t onBodyMembership_ = 0;
  std::vector<const GameObject*> bodyObjects_;  // sorted, scratch of MarkOnBody
  // Count the volumes colliders worked out afresh (see Collider::world), apart for the colliders
  // on bodies and the fixtures (all others): while a count stands still, none of those moved,
  // turned or changed its shape.
  std::uint64_t bodyReshapes_ = 0;
  std::uint64_t fixtureReshapes_ = 0;
  // The lists of each kind of pass (blocking, triggers), kept from frame to frame: while the same
  // colliders take part only their shapes and boxes are read again, and while none of those
  // changed either, what the pass found last time still stands.
  struct Gathered {
    std::vector<Entry> entries;
    std::vector<Bounds> bounds;            // of entries, same order
    std::vector<std::size_t> bodyEntries;  // indexes into entries
    std::uint64_t membership = 0;          // as of which they were gathered
    std::uint64_t bodyReshapes = 0;        // as of the last gathering
    std::uint64_t fixtureReshapes = 0;     // as of the last gathering
    bool changed = true;                   // whether the last gathering found anything new,
    bool fixturesChanged = true;           // and whether among the fixtures
    BroadPhase broadPhase;                 // over this pass's boxes
  };
  Gathered passes_[2];
  Gathered* pass_ = &passes_[0];  // the pass running now
  // The blocking pass's walls and counters (its fixtures), found again when they change.
  std::vector<std::size_t> solids_;  // indexes into entries
  std::vector<Bounds> solidBounds_;  // of solids_, same order
  mutable std::vector<std::uint32_t> candidates_;
};

}  // namespace platform
