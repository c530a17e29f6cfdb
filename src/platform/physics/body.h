// Body: the object's 2D physics body. Box2D moves it every physics step and the object's
// transform follows; game code that moves the object itself teleports the body there.
//
// Units: positions in world units (metres), velocities in units per second, angles in
// degrees, angular velocity in degrees per second, mass in kilograms. Positive y is up.
//
// Colliders on the object and on its children (down to the next Body) move with the body.
// Fields may be set from data; at run time use the setters, which take effect at once
// (a field written directly is picked up before the next step).
//
// Freezing x or y: Box2D can only fix rotation, so a frozen axis is kept by the physics
// world, which zeroes that part of the velocity before each step and puts the frozen
// coordinate back after it. A frozen body therefore cannot be pushed along that axis; a
// body pushing it is held back by the ordinary contact response over the next steps.
#pragma once

#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/field_codec.h"
#include "platform/math.h"
#include "platform/registry.h"

struct b2BodyDef;

namespace eng {

struct BodyLink;
class PhysicsWorld;

enum class BodyType {
  Dynamic,    // moved by gravity, forces and contacts
  Kinematic,  // moved only by its velocity; pushes dynamic bodies, ignores gravity
  Static,     // never moves by itself
};

// In data: "dynamic", "kinematic" or "static".
template <>
struct FieldCodec<BodyType> {
  static void read(const nlohmann::json& j, BodyType& v, LinkContext&);
  static nlohmann::json write(BodyType v);
};

class Body final : public Component {
 public:
  // A dynamic body on a support whose vertical speed is below this is at rest, and reads a
  // vertical velocity of exactly 0: Box2D's solver leaves residues of about 1e-8 there,
  // and game rules read "vertical velocity exactly 0" as standing on ground.
  static constexpr float kRestingSpeed = 1e-3f;

  BodyType bodyType = BodyType::Dynamic;
  float gravityScale = 1;
  float mass = 1;         // used unless autoMass
  bool autoMass = false;  // mass from the colliders' densities and areas instead
  float linearDamping = 0;
  float angularDamping = 0.05f;
  bool freezeX = false;
  bool freezeY = false;
  bool freezeRotation = false;
  bool bullet = false;       // continuous collision against other moving bodies too
  bool interpolate = true;   // drawn between physics steps (moving bodies only)

  template <class C>
  static void describe(ClassInfo<C>& c) {
    c.field("bodyType", &C::bodyType, "dynamic, kinematic or static");
    c.field("gravityScale", &C::gravityScale, "multiplies gravity; negative rises");
    c.field("mass", &C::mass, "kilograms, unless autoMass");
    c.field("autoMass", &C::autoMass, "mass from the colliders' densities");
    c.field("linearDamping", &C::linearDamping, "slows the velocity, per second");
    c.field("angularDamping", &C::angularDamping, "slows the turning, per second");
    c.field("freezeX", &C::freezeX, "keeps x");
    c.field("freezeY", &C::freezeY, "keeps y");
    c.field("freezeRotation", &C::freezeRotation, "never turns");
    c.field("bullet", &C::bullet, "continuous collision against moving bodies");
    c.field("interpolate", &C::interpolate, "drawn between physics steps");
  }

  // --- motion. Before the body exists (object hidden) a velocity set is kept and applied
  // when it starts, which is otherwise from rest; impulses and forces are dropped.
  Vec2 velocity() const;  // vertical part exactly 0 while resting on something
  void setVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second
  void setAngularVelocity(float degreesPerSecond);
  // A one-time change of momentum: the velocity changes by impulse / mass at once.
  void addImpulse(Vec2 impulse);
  // Acts during the next physics step only.
  void addForce(Vec2 force);

  // Something solid holds the body from below: one of its touching, enabled, non-sensor
  // contacts pushes it upward (a contact normal within about 45 degrees of straight up).
  // Contacts with walls and with the side of a step push sideways and do not count, and
  // the solver's small jitter of the vertical velocity on a step's edge does not change it.
  bool standsOnSomething() const;

  // --- where it is. setPosition teleports now; movePosition moves there during the next
  // step (a kinematic body arrives exactly, a dynamic one as far as contacts allow).
  Vec2 position() const;
  void setPosition(Vec2 p);
  void movePosition(Vec2 target);
  float rotation() const;  // degrees

  // --- settings, effective at once
  bool isKinematic() const { return bodyType == BodyType::Kinematic; }
  void setKinematic(bool kinematic);
  void setBodyType(BodyType type);
  void setGravityScale(float scale);
  void setMass(float kilograms);
  void setLinearDamping(float damping);
  void setAngularDamping(float damping);
  void setFreezeX(bool freeze);
  void setFreezeY(bool freeze);
  void setFreezeRotation(bool freeze);
  void setBullet(bool on);

  // --- sleep: a body at rest for a while sleeps until touched, pushed or moved.
  bool isAwake() const;
  void wakeUp();
  void sleep();

  // True while the body takes part in the simulation (running, object shown).
  bool simulated() const { return link != nullptr; }
  float currentMass() const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  // The field values Box2D holds, to notice fields written directly.
  struct Applied {
    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1, mass = 1, linearDamping = 0, angularDamping = 0;
    bool autoMass = false, freezeX = false, freezeY = false, freezeRotation = false, bullet = false;
    bool operator==(const Applied&) const = default;
  };
  Applied fields() const;
  void describeTo(b2BodyDef& def) const;
  // Hands changed fields to Box2D; false when nothing changed.
  bool applyFields();
  void applyMass();
  // Frozen axes: velocity zeroed and the frozen coordinate held.
  void holdFrozenVelocity();
  void holdFrozenPosition();

  PhysicsWorld* physics = nullptr;
  BodyLink* link = nullptr;
  Applied applied;
  Vec2 pendingVelocity;
  float pendingAngularVelocity = 0;
  Vec2 frozenAt;  // the coordinates a frozen axis keeps
  std::optional<Vec2> moveTarget;
  Vec2 velocityBeforeMove;  // a move sets the velocity for one step only
  bool resting = false;     // on a support after the last step
};

}  // namespace eng
