#include "platform/physics/body.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <box2d/box2d.h>

#include "platform/object.h"
#include "platform/physics/body_link.h"
#include "platform/physics/physics_world.h"
#include "platform/world.h"

namespace eng {

namespace {

// Box2D cannot hold a dynamic body of no mass; this is the lightest one allowed.
constexpr float kMinMass = 0.0001f;

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

b2BodyType toB2(BodyType t) {
  switch (t) {
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

}  // namespace

void FieldCodec<BodyType>::read(const nlohmann::json& j, BodyType& v, LinkContext&) {
  std::string s = j.is_string() ? j.get<std::string>() : std::string();
  if (s == "dynamic") {
    v = BodyType::Dynamic;
  } else if (s == "kinematic") {
    v = BodyType::Kinematic;
  } else if (s == "static") {
    v = BodyType::Static;
  } else {
    throw FieldError("expected \"dynamic\", \"kinematic\" or \"static\", got " + j.dump());
  }
}

nlohmann::json FieldCodec<BodyType>::write(BodyType v) {
  switch (v) {
    case BodyType::Kinematic: return "kinematic";
    case BodyType::Static: return "static";
    default: return "dynamic";
  }
}

// --- life --------------------------------------------------------------------------------

void Body::onEnable() {
  physics = world().system<PhysicsWorld>();
  if (!physics)
    throw std::logic_error("the Body on '" + object().path() + "' needs the physics world installed");
  physics->addBody(*this);
}

void Body::onDisable() {
  if (physics) physics->removeBody(*this);
  physics = nullptr;
}

// --- motion ------------------------------------------------------------------------------

Vec2 Body::velocity() const {
  if (!link) return pendingVelocity;
  Vec2 v = fromB2(link->body->GetLinearVelocity());
  if (resting && std::fabs(v.y) < kRestingSpeed) v.y = 0;
  return v;
}

bool Body::standsOnSomething() const {
  // cos 45 degrees, a little under: a normal this close to vertical is a floor.
  constexpr float kFloorNormal = 0.7f;
  if (!link) return false;
  for (const b2ContactEdge* e = link->body->GetContactList(); e; e = e->next) {
    const b2Contact* c = e->contact;
    if (!c->IsTouching() || !c->IsEnabled() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
    b2WorldManifold m;
    c->GetWorldManifold(&m);
    // The normal points from fixture A to fixture B: up into this body when it is B.
    float up = c->GetFixtureB()->GetBody() == link->body ? m.normal.y : -m.normal.y;
    if (up >= kFloorNormal) return true;
  }
  return false;
}

void Body::setVelocity(Vec2 v) {
  if (freezeX) v.x = 0;
  if (freezeY) v.y = 0;
  if (link) {
    link->body->SetLinearVelocity(toB2(v));
  } else {
    pendingVelocity = v;
  }
}

float Body::angularVelocity() const {
  return link ? link->body->GetAngularVelocity() / kDegToRad : pendingAngularVelocity;
}

void Body::setAngularVelocity(float degreesPerSecond) {
  if (freezeRotation) degreesPerSecond = 0;
  if (link) {
    link->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
  } else {
    pendingAngularVelocity = degreesPerSecond;
  }
}

void Body::addImpulse(Vec2 impulse) {
  if (!link) return;
  link->body->ApplyLinearImpulseToCenter(toB2(impulse), true);
  holdFrozenVelocity();
}

void Body::addForce(Vec2 force) {
  if (link) link->body->ApplyForceToCenter(toB2(force), true);
}

// --- where it is ---------------------------------------------------------------------------

Vec2 Body::position() const { return link ? fromB2(link->body->GetPosition()) : positionOf(object()); }

void Body::setPosition(Vec2 p) {
  // The object moves now; the body follows it before the next step like any teleport.
  // It is moved now as well, so position() reads the new place at once.
  object().setPosition(p);
  if (link) link->body->SetTransform(toB2(positionOf(object())), link->body->GetAngle());
  moveTarget.reset();
}

void Body::movePosition(Vec2 target) {
  if (link) {
    moveTarget = target;
  } else {
    object().setPosition(target);
  }
}

float Body::rotation() const { return link ? link->body->GetAngle() / kDegToRad : poseOf(object()).angle; }

// --- settings ------------------------------------------------------------------------------

void Body::setKinematic(bool kinematic) { setBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic); }

void Body::setBodyType(BodyType type) {
  bodyType = type;
  applyFields();
}

void Body::setGravityScale(float scale) {
  gravityScale = scale;
  applyFields();
}

void Body::setMass(float kilograms) {
  mass = kilograms;
  applyFields();
}

void Body::setLinearDamping(float damping) {
  linearDamping = damping;
  applyFields();
}

void Body::setAngularDamping(float damping) {
  angularDamping = damping;
  applyFields();
}

void Body::setFreezeX(bool freeze) {
  freezeX = freeze;
  applyFields();
}

void Body::setFreezeY(bool freeze) {
  freezeY = freeze;
  applyFields();
}

void Body::setFreezeRotation(bool freeze) {
  freezeRotation = freeze;
  applyFields();
}

void Body::setBullet(bool on) {
  bullet = on;
  applyFields();
}

bool Body::isAwake() const { return link && link->body->IsAwake(); }

void Body::wakeUp() {
  if (link) link->body->SetAwake(true);
}

void Body::sleep() {
  if (link) link->body->SetAwake(false);
}

float Body::currentMass() const { return link ? link->body->GetMass() : 0.0f; }

// --- Box2D side ----------------------------------------------------------------------------

Body::Applied Body::fields() const {
  return {bodyType, gravityScale, mass, linearDamping, angularDamping, autoMass, freezeX, freezeY, freezeRotation,
          bullet};
}

void Body::describeTo(b2BodyDef& def) const {
  def.type = toB2(bodyType);
  def.gravityScale = gravityScale;
  def.linearDamping = linearDamping;
  def.angularDamping = angularDamping;
  def.fixedRotation = freezeRotation;
  def.bullet = bullet;
  def.linearVelocity = toB2(pendingVelocity);
  def.angularVelocity = pendingAngularVelocity * kDegToRad;
}

bool Body::applyFields() {
  Applied now = fields();
  if (!link || now == applied) return false;
  b2Body& b = *link->body;
  if (now.bodyType != applied.bodyType) {
    // Box2D drops the body's contacts on a change of type (their end events are queued);
    // the physics world finds them again before the next step.
    b.SetType(toB2(now.bodyType));
  }
  if (now.freezeRotation != applied.freezeRotation) b.SetFixedRotation(now.freezeRotation);
  if (now.gravityScale != applied.gravityScale) b.SetGravityScale(now.gravityScale);
  if (now.linearDamping != applied.linearDamping) b.SetLinearDamping(now.linearDamping);
  if (now.angularDamping != applied.angularDamping) b.SetAngularDamping(now.angularDamping);
  if (now.bullet != applied.bullet) b.SetBullet(now.bullet);
  Vec2 p = fromB2(b.GetPosition());
  if (now.freezeX && !applied.freezeX) frozenAt.x = p.x;
  if (now.freezeY && !applied.freezeY) frozenAt.y = p.y;
  applied = now;
  applyMass();
  holdFrozenVelocity();
  b.SetAwake(true);
  return true;
}

void Body::applyMass() {
  if (!link) return;
  b2Body& b = *link->body;
  if (b.GetType() != b2_dynamicBody) return;
  b.ResetMassData();
  if (autoMass) return;
  // Keep the centre the colliders give and scale the inertia with the mass, so a body of
  // a set mass still turns like its shapes.
  b2MassData data;
  b.GetMassData(&data);
  float target = std::max(mass, kMinMass);
  float ratio = data.mass > 0 ? target / data.mass : 0.0f;
  data.I *= ratio;
  data.mass = target;
  b.SetMassData(&data);
}

void Body::holdFrozenVelocity() {
  if (!link || (!freezeX && !freezeY)) return;
  b2Vec2 v = link->body->GetLinearVelocity();
  b2Vec2 held = v;
  if (freezeX) held.x = 0;
  if (freezeY) held.y = 0;
  // Only when it changes: setting a velocity restarts the body's count towards sleep.
  if (held.x != v.x || held.y != v.y) link->body->SetLinearVelocity(held);
}

void Body::holdFrozenPosition() {
  if (!link || (!freezeX && !freezeY)) return;
  b2Body& b = *link->body;
  b2Vec2 p = b.GetPosition();
  b2Vec2 held = p;
  if (freezeX) held.x = frozenAt.x;
  if (freezeY) held.y = frozenAt.y;
  if (held.x != p.x || held.y != p.y) b.SetTransform(held, b.GetAngle());
  holdFrozenVelocity();
}

}  // namespace eng
