// The physics world: one Box2D world for the running game, 1 unit = 1 metre, gravity
// (0, -9.81). Installed as a subsystem; Body and collider components join it while they
// run. Each fixed step (see the World's frame order):
//   1. bodies follow game code: objects moved since the last step teleport their body,
//      changed fields and collider shapes are handed to Box2D;
//   2. one Box2D step (8 velocity, 3 position iterations);
//   3. every moving body's position and z rotation are written to its object;
//   4. after the step, the step's contact and trigger events go to the components.
// Before drawing, moving bodies get a draw offset so they are drawn between their last
// two steps, by the fraction of a step that game time is ahead of physics.
//
// Resting: a dynamic body that rests on something below it reports a vertical velocity
// of exactly 0 (Box2D leaves residues of about 1e-8 on turning bodies), because game
// rules read "vertical velocity exactly 0" as standing on ground.
//
// Contacts between two bodies of which neither is dynamic are never made (Box2D), so a
// kinematic body does not enter a static trigger.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <box2d/b2_world.h>

#include "platform/physics/body_link.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_events.h"
#include "platform/world.h"

namespace eng {

class Body;
class Collider;

class PhysicsWorld : public Subsystem {
 public:
  static constexpr Vec2 kGravity{0, -9.81f};
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Contacts between these two colliders are ignored (on) or allowed again (off); a pair
  // touching now separates, with end events, at the next step.
  void ignore(Collider& a, Collider& b, bool on = true);
  bool ignored(const Collider& a, const Collider& b) const;

  // Calls `visit` for every simulated collider whose shape's bounding box overlaps the box
  // from `lo` to `hi` (world units), with that bounding box, so that game code can look at
  // what stands where.
  using BoxVisitor = std::function<void(Collider&, Vec2 lo, Vec2 hi)>;
  void queryBox(Vec2 lo, Vec2 hi, const BoxVisitor& visit);

  size_t bodyCount() const { return links.size(); }
  size_t colliderCount() const { return colliders.size(); }
  b2World& box2d() { return b2; }

  // --- Subsystem
  void physicsStep(World&, float dt) override;
  void afterPhysicsStep(World&) override;
  void animate(World&) override;
  void layerChanged(World&, Object& o) override;

  // --- used by Body and the colliders as they start and stop
  void addBody(Body& b);
  void removeBody(Body& b);
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void forgetCollider(const Collider& c);

 private:
  BodyLink& makeLink(Object& o, Body* owner);
  void destroyLink(BodyLink& l);
  void attach(Collider& c, BodyLink& l);
  void detach(Collider& c);
  void createFixture(Collider& c, BodyLink& l);
  void destroyFixture(Collider& c);
  void prepare(BodyLink& l, float dt);
  void refreshCollider(Collider& c);
  void reshapeCollider(Collider& c);
  static Collider::Inputs inputsOf(const Collider& c, const Object& bodyObject, const Pose& bodyPose, bool rides,
                                   const std::array<float, 4>& geometry);
  void finish(BodyLink& l);
  void teleport(BodyLink& l, const Pose& to);
  // poseOf(*l.object), read again only when the object's world matrix changed.
  Pose linkPose(BodyLink& l);
  void writeBack(BodyLink& l);
  void carryRiders(BodyLink& l);
  static Affine frameOf(const Collider& c, const BodyLink& l, const Pose& bodyPose);
  void findNewContacts();

  World& world;
  ContactEvents events;  // declared before the Box2D world, which calls it until it goes
  b2World b2;
  std::vector<std::unique_ptr<BodyLink>> links;
  std::vector<Collider*> colliders;  // running colliders, attached or waiting for a body
};

}  // namespace eng
