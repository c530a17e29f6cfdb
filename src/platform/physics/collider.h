// Colliders: the 2D shapes of a body. A collider moves with the nearest Body on its object
// or a parent; with no Body anywhere above it, it stands still as a static shape of its own.
// Its size follows the object's lossy scale, and an object mirrored by a half turn about y
// mirrors the offset. A collider on a child object keeps its place on the parent's body.
//
// A trigger (isTrigger) does not collide: it reports objects entering and leaving it
// (onTriggerEnter / onTriggerExit, to both objects). Other colliders report contacts
// (onContactBegin / onContactEnd). Which pairs meet is decided by the objects' layers
// (the layer table) and by PhysicsWorld::ignore.
//
// Disabling the collider or hiding its object removes the shape; the other side of each of
// its contacts then gets the end or exit event.
//
// A collider can ride on the Body of another object (rideOn), such as an area beside a
// body that must go where the body goes: its shape is a shape of that body, laid out as if
// its object stood where the body's object stands (with its own offset, scale and mirror),
// so Box2D moves it with the body; after each step the engine puts its object where the
// body's object is. It weighs nothing, its events go to its own object only, and it meets
// only what it met as a shape standing on its own: moving bodies, never a fixed or
// kinematic body or another riding collider. While that Body does not run, it has no shape.
#pragma once

#include <array>
#include <cstdint>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics/pose.h"
#include "platform/registry.h"

class b2Fixture;
class b2Shape;

namespace eng {

struct BodyLink;
class Body;
class PhysicsWorld;

class Collider : public Component {
 public:
  Vec2 offset;  // centre of the shape in the object's local space
  bool isTrigger = false;
  float friction = 0.4f;
  float bounciness = 0;  // restitution: 0 stops dead, 1 bounces back at full speed
  float density = 1;     // kilograms per square unit, for bodies with autoMass

  template <class C>
  static void describe(ClassInfo<C>& c) {
    c.field("offset", &C::offset, "centre in the object's local space", kMaxWorldExtent);
    c.field("isTrigger", &C::isTrigger, "reports entering and leaving instead of colliding");
    c.field("friction", &C::friction);
    c.field("bounciness", &C::bounciness, "restitution, 0 to 1");
    c.field("density", &C::density, "for bodies with autoMass");
  }

  // The Body it moves with (the one it rides on, or the nearest on its object or a parent),
  // or nullptr for a static collider of its own (or a rider whose body is gone).
  Body* attachedBody() const;
  // Rides on the Body of `bodyObject` from now on (see above).
  void rideOn(Object& bodyObject);
  bool rides() const { return riding_; }
  // True while its shape takes part in the simulation.
  bool simulated() const { return fixture != nullptr; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // The shape kind (b2Shape::Type) and the shape laid out in the body's frame: `frame`
  // maps the object's local space to the body's (see shapeFrame).
  virtual int shapeType() const = 0;
  virtual void layOut(b2Shape& shape, const Affine& frame) const = 0;
  // The fields the shape is made from, to notice when they change.
  virtual std::array<float, 4> geometry() const = 0;

 private:
  friend class PhysicsWorld;
  // Everything the shape is made from, as it was when the shape last matched it: while it
  // reads the same, bit for bit, the step leaves the shape alone without looking further.
  // (Kept beside the fields above, so that the test reads few lines of memory.)
  struct Inputs {
    Affine placement;  // what the frame on the body is worked out from (see inputsOf)
    Pose bodyPose;
    std::array<float, 4> geometry{};
    float friction = 0, bounciness = 0, density = 0;
    uint32_t flags = 0;  // trigger, rides
  };
  Inputs matched;
  bool matchedKnown = false;
  PhysicsWorld* physics = nullptr;
  BodyLink* link = nullptr;  // the body it is attached to; nullptr while dormant
  b2Fixture* fixture = nullptr;
  Affine builtFrame;
  std::array<float, 4> builtGeometry{};
  // The frame last worked out and what it came from (the object's world matrix, the
  // body's pose, riding or not): worked out again only when one of them changed.
  Affine lastFrame, lastMatrix;
  Pose lastBodyPose;
  bool lastKnown = false, lastRides = false;
  size_t index = 0;  // in PhysicsWorld's list
  Ref<Object> ridesOn_;
  bool riding_ = false;
};

class BoxCollider final : public Collider {
 public:
  Vec2 size{1, 1};

  template <class C>
  static void describe(ClassInfo<C>& c) {
    Collider::describe(c);
    c.field("size", &C::size, "width and height in the object's local space", kMaxWorldExtent);
  }

 protected:
  int shapeType() const override;
  void layOut(b2Shape& shape, const Affine& frame) const override;
  std::array<float, 4> geometry() const override { return {size.x, size.y, offset.x, offset.y}; }
};

class CircleCollider final : public Collider {
 public:
  float radius = 0.5f;

  template <class C>
  static void describe(ClassInfo<C>& c) {
    Collider::describe(c);
    c.field("radius", &C::radius, "in the object's local space; scaled by the larger axis", kMaxWorldExtent);
  }

 protected:
  int shapeType() const override;
  void layOut(b2Shape& shape, const Affine& frame) const override;
  std::array<float, 4> geometry() const override { return {radius, 0, offset.x, offset.y}; }
};

}  // namespace eng
