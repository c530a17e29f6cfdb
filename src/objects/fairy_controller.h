// The fairy: she walks or flies across the screen at MoveSpeed, or carries a rapid-fire
// potion hanging below her to endPotition, lets it fall there for the Hero to pick up,
// turns and flies off to finalPotition, where she is gone. Reaching a point starts the
// next leg in the same frame.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "shared/variables.h"

namespace eng {
class Animator;
class Body;
class Sprite;
}  // namespace eng

class FairyController : public eng::Component {
 public:
  bool IsMoving = false;
  bool GivePotion = false;
  eng::Ref<eng::Animator> am;
  eng::Ref<eng::Body> rb;
  eng::Ref<eng::Sprite> sr;
  float MoveSpeed = Variables::Player::InitialMoveSpeed;  // its sign gives the facing
  eng::Ref<eng::Object> goPotion;
  eng::Ref<eng::Body> rbPotion;
  eng::Vec3 endPotition{-1, 0.8f, 1};
  bool hasReachedEndPotition = false;
  eng::Vec3 finalPotition{-8.4f, 7.2f, 1};
  bool hasReachedFinalPotition = false;

  // What it makes during play (checked when a scene with it loads).
  static std::vector<std::string> Spawns();
  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.spawns(FairyController::Spawns());
    c.field("IsMoving", &C::IsMoving, "walk at MoveSpeed");
    c.field("GivePotion", &C::GivePotion, "carry a potion to endPotition, drop it, fly to finalPotition");
    c.field("MoveSpeed", &C::MoveSpeed, "units per second while walking; the sign gives the facing");
    c.field("endPotition", &C::endPotition, "where the potion is dropped");
    c.field("finalPotition", &C::finalPotition, "where the fairy flies to afterwards and is gone");
  }

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  void walk();
  void carryPotion();
};
