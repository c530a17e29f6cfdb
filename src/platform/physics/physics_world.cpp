#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <box2d/box2d.h>

#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"

namespace eng {

namespace {

// A contact supports a body when its normal points up towards the body at least this
// much (surfaces up to 60 degrees steep).
constexpr float kSupportNormalY = 0.5f;
// Collider placements closer than this to the ones their shapes were made for are kept,
// so rounding on a turning body does not rebuild its shapes every step.
constexpr float kFrameTolerance = 1e-5f;

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }

struct WakeQuery : b2QueryCallback {
  bool ReportFixture(b2Fixture* f) override {
    f->GetBody()->SetAwake(true);
    return true;
  }
};

// Wakes the bodies touching `b` or overlapping its shapes. Box2D wakes nobody when a shape
// is removed or a static body moves, so a sleeping body would float where its support was
// or miss a trigger that moved onto it.
void wakeAround(b2World& w, b2Body& b) {
  for (b2ContactEdge* e = b.GetContactList(); e; e = e->next) e->other->SetAwake(true);
  WakeQuery q;
  for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext())
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) w.QueryAABB(&q, f->GetAABB(i));
}

bool restsOnSomething(b2Body& b) {
  for (b2ContactEdge* e = b.GetContactList(); e; e = e->next) {
    b2Contact& c = *e->contact;
    if (!c.IsTouching() || !c.IsEnabled() || c.GetFixtureA()->IsSensor() || c.GetFixtureB()->IsSensor()) continue;
    b2WorldManifold m;
    c.GetWorldManifold(&m);
    // The normal points from fixture A to fixture B; turn it to point at this body.
    float up = c.GetFixtureB()->GetBody() == &b ? m.normal.y : -m.normal.y;
    if (up > kSupportNormalY) return true;
  }
  return false;
}

// A trigger area, and a collider riding on another object's body, weighs nothing.
float densityOf(const Collider& c) { return c.isTrigger || c.rides() ? 0.0f : c.density; }

bool sameFrame(const Affine& x, const Affine& y) {
  return std::fabs(x.a - y.a) < kFrameTolerance && std::fabs(x.b - y.b) < kFrameTolerance &&
         std::fabs(x.c - y.c) < kFrameTolerance && std::fabs(x.d - y.d) < kFrameTolerance &&
         std::fabs(x.tx - y.tx) < kFrameTolerance && std::fabs(x.ty - y.ty) < kFrameTolerance;
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& w) : world(w), events(w), b2(toB2(kGravity)) {
  b2.SetContactListener(&events);
  b2.SetContactFilter(&events);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::ignore(Collider& a, Collider& b, bool on) {
  events.ignore(a, b, on);
  // Refiltering drops a touching pair at the next step (with end events) or lets Box2D
  // find the pair again.
  for (Collider* c : {&a, &b})
    if (c->fixture) {
      c->fixture->Refilter();
      c->link->body->SetAwake(true);
    }
}

bool PhysicsWorld::ignored(const Collider& a, const Collider& b) const { return events.ignored(a, b); }

void PhysicsWorld::queryBox(Vec2 lo, Vec2 hi, const BoxVisitor& visit) {
  struct Visitor : b2QueryCallback {
    const BoxVisitor& visit;
    Vec2 lo, hi;
    Visitor(const BoxVisitor& v, Vec2 l, Vec2 h) : visit(v), lo(l), hi(h) {}
    bool ReportFixture(b2Fixture* f) override {
      // The tree's boxes are enlarged for moving bodies: test the shape's own box.
      b2AABB a;
      f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), 0);
      if (a.upperBound.x < lo.x || a.lowerBound.x > hi.x || a.upperBound.y < lo.y || a.lowerBound.y > hi.y)
        return true;
      visit(*reinterpret_cast<Collider*>(f->GetUserData().pointer), {a.lowerBound.x, a.lowerBound.y},
            {a.upperBound.x, a.upperBound.y});
      return true;
    }
  } visitor(visit, lo, hi);
  b2AABB box;
  box.lowerBound.Set(lo.x, lo.y);
  box.upperBound.Set(hi.x, hi.y);
  b2.QueryAABB(&visitor, box);
}

// --- bodies and colliders joining and leaving ----------------------------------------------

BodyLink& PhysicsWorld::makeLink(Object& o, Body* owner) {
  auto link = std::make_unique<BodyLink>();
  BodyLink& l = *link;
  l.object = &o;
  l.owner = owner;
  Pose p = poseOf(o);
  b2BodyDef def;
  if (owner) owner->describeTo(def);
  def.position = toB2(p.position);
  def.angle = p.angle * kDegToRad;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&l);
  l.body = b2.CreateBody(&def);
  l.written = p;
  l.writtenRadians = def.angle;
  l.before = p.position;
  l.index = links.size();
  links.push_back(std::move(link));
  return l;
}

void PhysicsWorld::destroyLink(BodyLink& l) {
  // Box2D reports the end of the body's contacts here; the events are queued.
  b2.DestroyBody(l.body);
  size_t i = l.index;
  if (i + 1 != links.size()) {
    links[i] = std::move(links.back());
    links[i]->index = i;
  }
  links.pop_back();
}

void PhysicsWorld::addBody(Body& b) {
  BodyLink& l = makeLink(b.object(), &b);
  b.link = &l;
  b.applied = b.fields();
  b.frozenAt = l.written.position;
  b.pendingVelocity = {};
  b.pendingAngularVelocity = 0;
  b.holdFrozenVelocity();
  // Colliders below that were waiting for this body, or stood still on their own, or moved
  // with a body further up, now move with it.
  std::vector<Collider*> found;
  b.object().getAllInChildren<Collider>(found);
  for (Collider* c : found)
    if (c->running() && c->physics && c->attachedBody() == &b) attach(*c, l);
  // Colliders riding on it from beside it, waiting for it.
  for (Collider* c : colliders)
    if (c->rides() && !c->link && c->attachedBody() == &b) attach(*c, l);
  b.applyMass();
}

void PhysicsWorld::removeBody(Body& b) {
  if (!b.link) return;
  BodyLink& l = *b.link;
  Object& o = *l.object;
  wakeAround(b2, *l.body);
  std::vector<Collider*> attached = l.colliders;
  destroyLink(l);
  // The colliders wait, shapeless, until the body runs again.
  for (Collider* c : attached) {
    c->fixture = nullptr;
    c->link = nullptr;
  }
  b.link = nullptr;
  b.moveTarget.reset();
  b.resting = false;
  o.drawOffset = {};
}

void PhysicsWorld::addCollider(Collider& c) {
  c.index = colliders.size();
  colliders.push_back(&c);
  if (c.rides()) {
    // A rider waits, shapeless, for its body to run.
    if (Body* b = c.attachedBody(); b && b->link) attach(c, *b->link);
  } else if (Body* b = c.attachedBody()) {
    if (b->link) attach(c, *b->link);
  } else {
    attach(c, makeLink(c.object(), nullptr));
  }
}

void PhysicsWorld::removeCollider(Collider& c) {
  detach(c);
  size_t i = c.index;
  if (i < colliders.size() && colliders[i] == &c) {
    colliders[i] = colliders.back();
    colliders[i]->index = i;
    colliders.pop_back();
  }
}

void PhysicsWorld::forgetCollider(const Collider& c) { events.forget(c); }

void PhysicsWorld::attach(Collider& c, BodyLink& l) {
  if (c.link == &l) return;
  detach(c);
  createFixture(c, l);
  if (l.owner) l.owner->applyMass();
}

void PhysicsWorld::detach(Collider& c) {
  if (!c.link) return;
  BodyLink& l = *c.link;
  destroyFixture(c);
  c.link = nullptr;
  if (l.owner) {
    l.owner->applyMass();
  } else {
    destroyLink(l);  // the collider's own static body
  }
}

Affine PhysicsWorld::frameOf(const Collider& c, const BodyLink& l, const Pose& bodyPose) {
  return c.rides() ? riderFrame(c.object(), bodyPose) : shapeFrame(c.object(), *l.object, bodyPose);
}

void PhysicsWorld::createFixture(Collider& c, BodyLink& l) {
  Affine frame = frameOf(c, l, poseOf(*l.object));
  b2PolygonShape box;
  b2CircleShape circle;
  b2Shape& shape = c.shapeType() == b2Shape::e_circle ? static_cast<b2Shape&>(circle) : box;
  c.layOut(shape, frame);
  b2FixtureDef def;
  def.shape = &shape;
  def.friction = c.friction;
  def.restitution = c.bounciness;
  def.density = densityOf(c);
  def.isSensor = c.isTrigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  c.fixture = l.body->CreateFixture(&def);
  c.link = &l;
  c.builtFrame = frame;
  c.builtGeometry = c.geometry();
  c.matchedKnown = false;
  l.colliders.push_back(&c);
}

void PhysicsWorld::destroyFixture(Collider& c) {
  if (!c.fixture) return;
  BodyLink& l = *c.link;
  wakeAround(b2, *l.body);
  // Box2D reports the end of the shape's contacts here; the events are queued.
  l.body->DestroyFixture(c.fixture);
  c.fixture = nullptr;
  l.colliders.erase(std::remove(l.colliders.begin(), l.colliders.end(), &c), l.colliders.end());
}

void PhysicsWorld::layerChanged(World&, Object& o) {
  for (auto& comp : o.components()) {
    auto* c = dynamic_cast<Collider*>(comp.get());
    if (!c || !c->fixture) continue;
    c->fixture->Refilter();
    c->link->body->SetAwake(true);
  }
}

// --- the step ------------------------------------------------------------------------------

void PhysicsWorld::physicsStep(World&, float dt) {
  for (auto& l : links) prepare(*l, dt);
  for (Collider* c : colliders)
    if (c->fixture) refreshCollider(*c);
  for (auto& l : links)
    if (l->shapesChanged) {
      l->shapesChanged = false;
      if (l->owner) l->owner->applyMass();
      // Moving a body in place is how Box2D refits its shapes' bounds.
      l->body->SetTransform(l->body->GetPosition(), l->body->GetAngle());
      wakeAround(b2, *l->body);
    }
  findNewContacts();
  b2.Step(dt, kVelocityIterations, kPositionIterations);
  for (auto& l : links)
    if (l->body->GetType() != b2_staticBody) finish(*l);
}

void PhysicsWorld::afterPhysicsStep(World&) { events.dispatch(); }

void PhysicsWorld::prepare(BodyLink& l, float dt) {
  if (l.owner) l.owner->applyFields();
  Pose now = linkPose(l);
  if (!(now == l.written)) teleport(l, now);
  l.before = l.written.position;
  Body* b = l.owner;
  if (!b) return;
  b->holdFrozenVelocity();
  if (b->moveTarget) {
    b2Vec2 v = l.body->GetLinearVelocity();
    b->velocityBeforeMove = {v.x, v.y};
    Vec2 to = (*b->moveTarget - Vec2{l.body->GetPosition().x, l.body->GetPosition().y}) * (1.0f / dt);
    l.body->SetLinearVelocity(toB2(to));
  }
}

Pose PhysicsWorld::linkPose(BodyLink& l) {
  const Object& o = *l.object;
  if (!o.parent()) return poseOf(o);
  Affine m = o.worldMatrix();
  bool same = l.poseKnown && m.a == l.poseMatrix.a && m.b == l.poseMatrix.b && m.c == l.poseMatrix.c &&
              m.d == l.poseMatrix.d && m.tx == l.poseMatrix.tx && m.ty == l.poseMatrix.ty;
  if (!same) {
    l.poseMatrix = m;
    l.pose = poseOf(o);
    l.poseKnown = true;
  }
  return l.pose;
}

void PhysicsWorld::teleport(BodyLink& l, const Pose& to) {
  float radians = to.angle * kDegToRad;
  l.body->SetTransform(toB2(to.position), radians);
  l.written = to;
  l.writtenRadians = radians;
  l.before = to.position;
  if (l.owner) l.owner->frozenAt = to.position;
  l.body->SetAwake(true);
  wakeAround(b2, *l.body);
}

// What frameOf reads, and the fields the shape is made from: a rider's frame turns with the
// body and takes its object's scale, mirror and turn; a collider on a root body object takes
// only that object's scale and mirror; any other, its object's and its body's whole pose.
Collider::Inputs PhysicsWorld::inputsOf(const Collider& c, const Object& bodyObject, const Pose& bodyPose,
                                        bool rides, const std::array<float, 4>& geometry) {
  Collider::Inputs in{};
  const Object& o = c.object();
  if (rides) {
    Affine m = o.worldMatrix();
    in.placement = {m.a, m.b, m.c, m.d, 0, 0};
    in.bodyPose.angle = bodyPose.angle;
  } else if (&o == &bodyObject && !o.parent()) {
    const Transform& t = o.local();
    in.placement = {t.scale.x, t.scale.y, t.rotation.y, 0, 0, 0};
  } else {
    in.placement = o.worldMatrix();
    in.bodyPose = bodyPose;
  }
  in.geometry = geometry;
  in.friction = c.friction;
  in.bounciness = c.bounciness;
  in.density = densityOf(c);
  in.flags = (c.isTrigger ? 1u : 0u) | (rides ? 2u : 0u);
  return in;
}

void PhysicsWorld::refreshCollider(Collider& c) {
  Collider::Inputs in = inputsOf(c, *c.link->object, c.link->written, c.rides(), c.geometry());
  if (c.matchedKnown && std::memcmp(&in, &c.matched, sizeof in) == 0) return;
  reshapeCollider(c);
  // A shape made anew (turned into a trigger or back) is looked at in full next step.
  if (c.fixture && c.matchedKnown) c.matched = in;
}

void PhysicsWorld::reshapeCollider(Collider& c) {
  BodyLink& l = *c.link;
  b2Fixture& f = *c.fixture;
  c.matchedKnown = true;
  if (c.isTrigger != f.IsSensor()) {
    // A shape turning into a trigger (or back) ends its contacts and starts anew.
    destroyFixture(c);
    createFixture(c, l);
    l.shapesChanged = true;
    return;
  }
  Affine m = c.object().worldMatrix();
  bool sameInputs = c.lastKnown && c.lastRides == c.rides() && l.written == c.lastBodyPose && m.a == c.lastMatrix.a && m.b == c.lastMatrix.b &&
                    m.c == c.lastMatrix.c && m.d == c.lastMatrix.d && m.tx == c.lastMatrix.tx && m.ty == c.lastMatrix.ty;
  if (!sameInputs) {
    c.lastFrame = frameOf(c, l, l.written);
    c.lastMatrix = m;
    c.lastBodyPose = l.written;
    c.lastRides = c.rides();
    c.lastKnown = true;
  }
  const Affine& frame = c.lastFrame;
  if (!sameFrame(frame, c.builtFrame) || c.geometry() != c.builtGeometry) {
    // Reshaped in place (a box keeps its four corners), so touching pairs stay touching
    // instead of ending and beginning again when an object turns round.
    c.layOut(*f.GetShape(), frame);
    c.builtFrame = frame;
    c.builtGeometry = c.geometry();
    l.shapesChanged = true;
  }
  if (f.GetFriction() != c.friction || f.GetRestitution() != c.bounciness) {
    f.SetFriction(c.friction);
    f.SetRestitution(c.bounciness);
    for (b2ContactEdge* e = l.body->GetContactList(); e; e = e->next)
      if (e->contact->GetFixtureA() == &f || e->contact->GetFixtureB() == &f) {
        e->contact->ResetFriction();
        e->contact->ResetRestitution();
      }
  }
  float density = densityOf(c);
  if (f.GetDensity() != density) {
    f.SetDensity(density);
    l.shapesChanged = true;
  }
}

void PhysicsWorld::finish(BodyLink& l) {
  if (Body* b = l.owner) {
    b->holdFrozenPosition();
    if (b->moveTarget) {
      if (l.body->GetType() == b2_kinematicBody) l.body->SetTransform(toB2(*b->moveTarget), l.body->GetAngle());
      l.body->SetLinearVelocity(toB2(b->velocityBeforeMove));
      b->moveTarget.reset();
    }
    // Applied where velocity() is read rather than written to Box2D, because setting a
    // velocity would restart the body's count towards sleep.
    float vy = l.body->GetLinearVelocity().y;
    b->resting = l.body->GetType() == b2_dynamicBody && std::fabs(vy) < Body::kRestingSpeed &&
                 (vy == 0 || restsOnSomething(*l.body));
  }
  writeBack(l);
  carryRiders(l);
}

void PhysicsWorld::carryRiders(BodyLink& l) {
  Vec2 at = linkPose(l).position;
  for (Collider* c : l.colliders)
    if (c->rides() && positionOf(c->object()) != at) c->object().setPosition(at);
}

void PhysicsWorld::writeBack(BodyLink& l) {
  b2Vec2 p = l.body->GetPosition();
  float radians = l.body->GetAngle();
  // An unchanged angle keeps the degrees it came from, so z rotation does not creep.
  Pose to{{p.x, p.y}, radians == l.writtenRadians ? l.written.angle : radians / kDegToRad};
  if (to == l.written) return;
  l.writtenRadians = radians;
  Object& o = *l.object;
  if (!o.parent()) {
    setPose(o, to);
    l.written = to;
    return;
  }
  // A child's transform is stored relative to its parent; keep what reads back.
  Pose was = linkPose(l);
  if (was.angle != to.angle) {
    setPose(o, to);
    l.written = linkPose(l);
    return;
  }
  // Moved without turning (most bodies, most steps): its world matrix keeps its turn, and
  // with it the angle it reads back, so neither is worked out again.
  o.setPosition(to.position);
  Affine m = o.worldMatrix();
  l.poseMatrix = m;
  l.pose = {{m.tx, m.ty}, was.angle};
  l.poseKnown = true;
  l.written = l.pose;
}

void PhysicsWorld::animate(World&) {
  float behind = 1.0f - world.time.stepAlpha;
  for (auto& lp : links) {
    BodyLink& l = *lp;
    if (!l.owner) continue;
    Object& o = *l.object;
    // Drawn between the last two steps, unless game code has moved it since the step.
    bool smooth = l.owner->interpolate && l.body->GetType() != b2_staticBody &&
                  linkPose(l).position == l.written.position;
    o.drawOffset = smooth ? (l.before - l.written.position) * behind : Vec2{};
  }
}

void PhysicsWorld::findNewContacts() {
  // Box2D pairs up moved or refiltered shapes only at the end of a step, so contacts of a
  // teleported body or a changed layer would begin one step late. Its contact manager is
  // reachable only as const; pairing now is what the next step would do first anyway.
  const_cast<b2ContactManager&>(b2.GetContactManager()).FindNewContacts();
}

}  // namespace eng
