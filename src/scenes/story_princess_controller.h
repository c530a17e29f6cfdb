// The princess: while `IsMoving` is set she walks at `MoveSpeed` (negative: to the left),
// turned to face her way; her picture faces left unturned. The intro carries her by
// script and leaves her standing; level 40 makes her walk.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

namespace eng {
class Animator;
class Body;
}  // namespace eng

class PrincessController : public eng::Component {
 public:
  bool IsMoving = false;
  float MoveSpeed = 3;

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("IsMoving", &C::IsMoving, "she walks while set");
    c.field("MoveSpeed", &C::MoveSpeed, "units per second; negative walks left");
  }

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  eng::Ref<eng::Animator> am;
  eng::Ref<eng::Body> rb;
};
