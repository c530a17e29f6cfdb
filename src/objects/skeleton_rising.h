// What the three rising skeletons share: the enemy's root and its appearing children,
// looked up on the first frame, and the Hero's distance to the rising picture.
#pragma once

#include "platform/object.h"
#include "platform/render/sprite.h"

class EnemyParentController;

namespace skeleton_rising {

// The appearing child of the enemy's root (hidden here: it shows only when the skeleton
// rises), or nullptr when the root has none.
eng::Object* TakeShowing(eng::Object* root, const char* name, eng::Ref<eng::Object>& into,
                         eng::Ref<eng::Sprite>& sprite);
EnemyParentController* ParentOf(eng::Object* root);
// Straight-line distance from the Hero to `showing`; infinite without either.
float DistanceToHero(eng::Object* hero, eng::Object* showing);
void Flip(eng::Sprite* sprite, bool flipped);

}  // namespace skeleton_rising
