// The skeleton that rises when the Hero comes within 2.5 units of its rising picture, or
// at once when summoned: its picture ("Showing") looks one way, then the other, and after
// about 1.5 s the walking enemy takes over. It sits on the root's child "Controller", so
// it runs while the enemy itself is still hidden.
#pragma once

#include <array>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/render/sprite.h"

class Skeleton1Controller : public eng::Component {
 public:
  eng::Ref<eng::Sprite> sr;  // the sprite of "Showing"
  // Wait for the Hero before rising; the wizard clears it on a skeleton it summons.
  bool ShowWhenPlayerisClose = true;

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("ShowWhenPlayerisClose", &C::ShowWhenPlayerisClose, "wait for the Hero within 2.5 units before rising");
  }

 protected:
  void onFirstFrame() override;
  void onPhysicsStep() override;

 private:
  // Stage switches: [0] waiting for the Hero, [1] first look, [2] second look, [5] running.
  std::array<bool, 6> Runs{true, true, true, true, true, true};
  float ShowTime = 0;  // seconds left in the rising
  eng::Ref<eng::Object> parent, showing, goPlayer;
  float ShowTimeValue = 2;  // length of the rising
};
