/*
 * Replaces a popped bubble with an effect at the same x and y but at depth 0, choosing the red one
 * by the name of the picture the bubble shows at that moment.
 */
#include "objects/big_bubble_controller.h"

#include "platform/world.h"

namespace {
constexpr const char* kRedSpriteName = "red-bubble001";
constexpr const char* kPop = "Prefabs/Objects/BubblePop";
constexpr const char* kRedPop = "Prefabs/Objects/RedBubblePop";
constexpr float kEffectDepth = 0;
}  // namespace

std::vector<std::string> BigBubbleController::Spawns() { return {kPop, kRedPop}; }

void BigBubbleController::onPopBubble() {
  if (eng::Object* root = object().parent()) root->destroy();
  bool red = sr && sr->pictureName() == kRedSpriteName;
  eng::Vec3 at = object().position();
  world().instantiate(red ? kRedPop : kPop, {at.x, at.y, kEffectDepth});
}
