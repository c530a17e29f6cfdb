// The skeleton that rises twice: within 3.5 units of the Hero it comes up at "Showing",
// looks both ways and sinks, comes up again 0.4 s later at "ShowingRight", looks both ways
// once more and walks on from there. It sits on the root's child "Controller".
#pragma once

#include <array>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/render/sprite.h"

class Skeleton2Controller : public eng::Component {
 public:
  eng::Ref<eng::Sprite> sr, srLeft, srRight;  // sprites of "Showing", "ShowingLeft", "ShowingRight"

  // Delayed calls: the second rising, at the right-hand spot (and its mirror, for data).
  void ShowShowingRight();
  void ShowShowingLeft();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.op("ShowShowingRight", &C::ShowShowingRight);
    c.op("ShowShowingLeft", &C::ShowShowingLeft);
  }

 protected:
  void onFirstFrame() override;
  void onPhysicsStep() override;

 private:
  void FlipAll(bool flipped);
  void RiseAgain();

  // [0] waiting for the Hero, [1] first look, [2] second look, [3] running.
  std::array<bool, 4> Runs{true, true, true, true};
  float ShowTime = 0;
  eng::Ref<eng::Object> parent;
  eng::Ref<eng::Object> showing, showingLeft, showingRight;
  eng::Ref<eng::Object> goPlayer;
};
