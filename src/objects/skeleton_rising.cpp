/*
 * Lookup, distance and flip helpers that accept null pointers, so the skeleton controllers can
 * pass on what they found without checking it first.
 */
#include "objects/skeleton_rising.h"

#include <cmath>
#include <limits>

#include "objects/enemy_parent_controller.h"

namespace skeleton_rising {

eng::Object* TakeShowing(eng::Object* root, const char* name, eng::Ref<eng::Object>& into,
                         eng::Ref<eng::Sprite>& sprite) {
  eng::Object* child = root ? root->find(name) : nullptr;
  // Set even when the child is missing, which empties `into`; `sprite` is then left as it was.
  into = child;
  if (!child) return nullptr;
  sprite = child->get<eng::Sprite>();
  child->setActive(false);
  return child;
}

EnemyParentController* ParentOf(eng::Object* root) { return root ? root->get<EnemyParentController>() : nullptr; }

float DistanceToHero(eng::Object* hero, eng::Object* showing) {
  // Infinity fails every "within this range" test, so a missing Hero or picture does not start a
  // rising.
  if (!hero || !showing) return std::numeric_limits<float>::infinity();
  eng::Vec3 d = hero->position() - showing->position();
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

void Flip(eng::Sprite* sprite, bool flipped) {
  if (sprite) sprite->flipX = flipped;
}

}  // namespace skeleton_rising
