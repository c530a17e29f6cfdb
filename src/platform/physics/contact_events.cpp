#include "platform/physics/contact_events.h"

#include <box2d/box2d.h>

#include "platform/object.h"
#include "platform/physics/body_link.h"
#include "platform/physics/collider.h"
#include "platform/world.h"

namespace eng {

namespace {

Collider& colliderOf(b2Fixture* f) { return *reinterpret_cast<Collider*>(f->GetUserData().pointer); }

uint64_t keyOf(Handle h) { return (uint64_t(h.index) << 32) | h.generation; }

// The contact hooks are protected, so game code cannot raise them; the physics world is
// the one part of the engine that does. A pointer to a protected member may be formed
// through a derived class, and calling through it reaches the component's override.
struct Hooks : Component {
  using Hook = void (Component::*)(const Contact&);
  static constexpr Hook contactBegin = &Hooks::onContactBegin;
  static constexpr Hook contactEnd = &Hooks::onContactEnd;
  static constexpr Hook triggerEnter = &Hooks::onTriggerEnter;
  static constexpr Hook triggerExit = &Hooks::onTriggerExit;
};

}  // namespace

// --- filter --------------------------------------------------------------------------------

ContactEvents::PairKey ContactEvents::keyOf(const Collider& a, const Collider& b) {
  uint64_t ka = eng::keyOf(a.handle()), kb = eng::keyOf(b.handle());
  return ka < kb ? PairKey{ka, kb} : PairKey{kb, ka};
}

bool ContactEvents::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  const Collider& a = colliderOf(fa);
  const Collider& b = colliderOf(fb);
  // Layers are read live, so a layer change counts as soon as the shapes are refiltered.
  if (!world.layers().collide(a.object().layer(), b.object().layer())) return false;
  // A riding collider meets what it met standing on its own: moving bodies only.
  if (a.rides() && (b.rides() || fb->GetBody()->GetType() != b2_dynamicBody)) return false;
  if (b.rides() && fa->GetBody()->GetType() != b2_dynamicBody) return false;
  return ignoredPairs.empty() || !ignoredPairs.count(keyOf(a, b));
}

void ContactEvents::ignore(const Collider& a, const Collider& b, bool on) {
  if (on) {
    ignoredPairs.insert(keyOf(a, b));
  } else {
    ignoredPairs.erase(keyOf(a, b));
  }
}

bool ContactEvents::ignored(const Collider& a, const Collider& b) const { return ignoredPairs.count(keyOf(a, b)) > 0; }

void ContactEvents::forget(const Collider& c) {
  uint64_t k = eng::keyOf(c.handle());
  for (auto it = ignoredPairs.begin(); it != ignoredPairs.end();)
    it = (it->first == k || it->second == k) ? ignoredPairs.erase(it) : std::next(it);
}

// --- queue ---------------------------------------------------------------------------------

ContactEvents::Side ContactEvents::sideOf(b2Fixture* f) const {
  Collider& c = colliderOf(f);
  Object& o = c.object();
  Side s;
  s.collider = Ref<Component>(&c);
  s.object = Ref<Object>(&o);
  BodyLink* link = reinterpret_cast<BodyLink*>(f->GetBody()->GetUserData().pointer);
  if (link->object != &o && !c.rides()) s.bodyObject = Ref<Object>(link->object);
  s.tag = o.tag();
  s.layer = o.layer();
  s.position = positionOf(o);
  b2Vec2 v = f->GetBody()->GetLinearVelocity();
  s.velocity = {v.x, v.y};
  return s;
}

void ContactEvents::queueEvent(b2Contact* contact, bool begin) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  bool trigger = fa->IsSensor() || fb->IsSensor();
  Event e;
  e.kind = trigger ? (begin ? Kind::TriggerEnter : Kind::TriggerExit) : (begin ? Kind::ContactBegin : Kind::ContactEnd);
  e.a = sideOf(fa);
  e.b = sideOf(fb);
  if (!trigger) {
    b2WorldManifold m;
    contact->GetWorldManifold(&m);
    int n = contact->GetManifold()->pointCount;
    Vec2 sum;
    for (int i = 0; i < n; ++i) sum += Vec2{m.points[i].x, m.points[i].y};
    e.point = n > 0 ? sum * (1.0f / float(n)) : Vec2{};
    e.normal = {m.normal.x, m.normal.y};
  }
  queue.push_back(std::move(e));
}

void ContactEvents::BeginContact(b2Contact* contact) { queueEvent(contact, true); }
void ContactEvents::EndContact(b2Contact* contact) { queueEvent(contact, false); }

// --- delivery ------------------------------------------------------------------------------

Contact ContactEvents::contactFor(const Side& own, const Side& other, Vec2 point, Vec2 normal) {
  Contact k;
  k.other = other.object;
  k.ownCollider = own.collider;
  k.otherCollider = other.collider;
  k.point = point;
  k.normal = normal;
  k.otherVelocity = other.velocity;
  // Live values while the other object exists (an earlier handler may have moved it to
  // another layer); what it was when the contact was reported once it is gone.
  if (Object* o = other.object.get()) {
    k.otherTag = o->tag();
    k.otherLayer = o->layer();
    k.otherPosition = positionOf(*o);
  } else {
    k.otherTag = other.tag;
    k.otherLayer = other.layer;
    k.otherPosition = other.position;
  }
  return k;
}

void ContactEvents::deliver(const Event& e, const Side& own, const Side& other, Vec2 normal) {
  Hooks::Hook hook = Hooks::contactBegin;
  switch (e.kind) {
    case Kind::ContactBegin: hook = Hooks::contactBegin; break;
    case Kind::ContactEnd: hook = Hooks::contactEnd; break;
    case Kind::TriggerEnter: hook = Hooks::triggerEnter; break;
    case Kind::TriggerExit: hook = Hooks::triggerExit; break;
  }
  // The collider's object hears of it, and so does the object of the body it moves with.
  // Components are taken by handle first: a handler may add components or end objects.
  recipients.clear();
  for (const Ref<Object>* r : {&own.object, &own.bodyObject})
    if (Object* o = r->get())
      for (auto& c : o->components()) recipients.emplace_back(c.get());
  for (size_t i = 0; i < recipients.size(); ++i) {
    Component* c = recipients[i].get();
    if (!c || !c->running()) continue;
    (c->*hook)(contactFor(own, other, e.point, normal));
  }
}

void ContactEvents::dispatch() {
  if (queue.empty()) return;
  std::vector<Event> events;
  events.swap(queue);
  for (const Event& e : events) {
    deliver(e, e.a, e.b, e.normal);
    deliver(e, e.b, e.a, -e.normal);
  }
  // Reuse the storage when no handler queued anything new.
  if (queue.empty()) {
    events.clear();
    queue.swap(events);
  }
}

}  // namespace eng
