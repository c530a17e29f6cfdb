/*
 * Looks up three children by name on the first frame and lines two edge strips up with the crate's
 * collider. Without that collider nothing is moved; a missing strip is skipped and the other is
 * still fitted.
 */
#include "objects/box_platform_controller.h"

#include "platform/object.h"
#include "platform/physics/collider.h"

namespace {
constexpr float kEdgeWidth = 0.01f;
}  // namespace

void BoxPlatformController::onFirstFrame() {
  platform1 = object().find("Platform1");
  platform2 = object().find("Platform2");
  platform3 = object().find("Platform3");
  if (platform1) bcPlatform1 = platform1->get<eng::BoxCollider>();
  if (platform2) bcPlatform2 = platform2->get<eng::BoxCollider>();
  if (platform3) bcPlatform3 = platform3->get<eng::BoxCollider>();
  eng::BoxCollider* crate = bcPlatform1.get();
  if (!crate) return;
  eng::Vec3 at = platform1->position();
  // A crate at x 3, 2 wide with no offset, puts the strips' centres at 2.01 and 3.99.
  float left = at.x - crate->size.x / 2 + crate->offset.x + kEdgeWidth;
  float right = at.x + crate->size.x / 2 + crate->offset.x - kEdgeWidth;
  fitEdge(platform2.get(), bcPlatform2.get(), left, at, crate->size, crate->offset);
  fitEdge(platform3.get(), bcPlatform3.get(), right, at, crate->size, crate->offset);
}

void BoxPlatformController::fitEdge(eng::Object* edge, eng::BoxCollider* box, float x, eng::Vec3 crate,
                                    eng::Vec2 crateSize, eng::Vec2 crateOffset) {
  if (!edge) return;
  edge->setPosition(eng::Vec3{x, crate.y, crate.z});
  if (!box) return;
  // The crate's x offset is already part of x, but its y offset is not part of the position, so it
  // is copied here to keep the boxes level.
  box->offset = {0, crateOffset.y};
  box->size = {kEdgeWidth, crateSize.y};
}
