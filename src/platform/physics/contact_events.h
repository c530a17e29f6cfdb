// Contact and trigger events: Box2D reports them during its step (and when a shape is
// removed); they are queued here and handed to the components of both objects after the
// step, when game code may safely remove objects or change bodies. Also the contact filter:
// the layer table and the per-pair ignore rule decide which shapes meet.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace eng {

class Collider;
class Object;
class World;

class ContactEvents : public b2ContactListener, public b2ContactFilter {
 public:
  explicit ContactEvents(World& world) : world(world) {}

  // --- Box2D callbacks: they only read and queue, never call game code.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  // Delivers the queued events. Events raised by the handlers (a collider disabled, an
  // object hidden) wait for the next dispatch.
  void dispatch();
  size_t queued() const { return queue.size(); }

  void ignore(const Collider& a, const Collider& b, bool on);
  bool ignored(const Collider& a, const Collider& b) const;
  void forget(const Collider& c);

 private:
  // One side of a contact, taken when it was reported: the object may be gone by the
  // time the event is delivered, and its tag, layer and position are then these.
  struct Side {
    Ref<Component> collider;
    Ref<Object> object;      // the collider's object
    Ref<Object> bodyObject;  // the object of the body it moves with, when another one
    std::string tag;
    int layer = 0;
    Vec2 position;
    Vec2 velocity;  // of its body when the event was queued
  };
  enum class Kind : uint8_t { ContactBegin, ContactEnd, TriggerEnter, TriggerExit };
  struct Event {
    Kind kind;
    Side a, b;
    Vec2 point;
    Vec2 normal;  // from a towards b
  };
  using PairKey = std::pair<uint64_t, uint64_t>;

  static PairKey keyOf(const Collider& a, const Collider& b);
  Side sideOf(b2Fixture* f) const;
  void queueEvent(b2Contact* contact, bool begin);
  void deliver(const Event& e, const Side& own, const Side& other, Vec2 normal);
  static Contact contactFor(const Side& own, const Side& other, Vec2 point, Vec2 normal);

  World& world;
  std::vector<Event> queue;
  std::vector<Ref<Component>> recipients;
  std::set<PairKey> ignoredPairs;
};

}  // namespace eng
