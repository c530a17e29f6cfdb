#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <box2d/box2d.h>

#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/physics/body_link.h"
#include "platform/physics/physics_world.h"
#include "platform/world.h"

namespace eng {

namespace {
// Box2D needs shapes of some size; a collider scaled to nothing keeps this much.
constexpr float kMinHalfExtent = 0.001f;
}  // namespace

Body* Collider::attachedBody() const {
  if (!riding_) return object().getInParent<Body>();
  Object* o = ridesOn_.get();
  return o ? o->get<Body>() : nullptr;
}

void Collider::rideOn(Object& bodyObject) {
  Ref<Object> to(&bodyObject);
  if (riding_ && to == ridesOn_) return;
  PhysicsWorld* p = physics;
  if (p) p->removeCollider(*this);  // its shape moves from where it was to the body
  ridesOn_ = to;
  riding_ = true;
  if (p) p->addCollider(*this);
}

void Collider::onEnable() {
  physics = world().system<PhysicsWorld>();
  if (!physics)
    throw std::logic_error("the " + typeName() + " on '" + object().path() + "' needs the physics world installed");
  physics->addCollider(*this);
}

void Collider::onDisable() {
  if (physics) physics->removeCollider(*this);
  physics = nullptr;
}

void Collider::onDestroy() {
  if (auto* p = world().system<PhysicsWorld>()) p->forgetCollider(*this);
}

int BoxCollider::shapeType() const { return b2Shape::e_polygon; }

void BoxCollider::layOut(b2Shape& shape, const Affine& frame) const {
  Vec2 center = frame.apply(offset);
  float sx = std::hypot(frame.a, frame.b), sy = std::hypot(frame.c, frame.d);
  float hx = std::max(std::fabs(size.x) * sx * 0.5f, kMinHalfExtent);
  float hy = std::max(std::fabs(size.y) * sy * 0.5f, kMinHalfExtent);
  // A mirrored frame turns the box by half a turn, which leaves a box as it was.
  float angle = std::atan2(frame.b, frame.a);
  static_cast<b2PolygonShape&>(shape).SetAsBox(hx, hy, {center.x, center.y}, angle);
}

int CircleCollider::shapeType() const { return b2Shape::e_circle; }

void CircleCollider::layOut(b2Shape& shape, const Affine& frame) const {
  auto& circle = static_cast<b2CircleShape&>(shape);
  Vec2 center = frame.apply(offset);
  float scale = std::max(std::hypot(frame.a, frame.b), std::hypot(frame.c, frame.d));
  circle.m_p.Set(center.x, center.y);
  circle.m_radius = std::max(std::fabs(radius) * scale, kMinHalfExtent);
}

}  // namespace eng
