// A box platform: a crate ("Platform1") with two strips 0.01 units wide ("Platform2",
// "Platform3") fitted just inside its left and right ends on its first frame, as tall as
// the crate's collider. The strips have no friction, so the Hero jumping against the
// crate's side slides down it instead of clinging there.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

namespace eng {
class BoxCollider;
}

class BoxPlatformController : public eng::Component {
 public:
  template <class C>
  static void describe(eng::ClassInfo<C>&) {}

 protected:
  void onFirstFrame() override;

 private:
  void fitEdge(eng::Object* edge, eng::BoxCollider* box, float x, eng::Vec3 crate, eng::Vec2 crateSize,
               eng::Vec2 crateOffset);

  eng::Ref<eng::Object> platform1, platform2, platform3;
  eng::Ref<eng::BoxCollider> bcPlatform1, bcPlatform2, bcPlatform3;
};
