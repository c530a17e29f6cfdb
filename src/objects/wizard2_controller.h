// The summoning wizard: every 2.5 seconds it raises a skeleton 1.5 units to the side its
// sprite faces (flipped: left), up to 100 in its life. A summoned skeleton rises at once,
// drops nothing and counts among the level's enemies.
#pragma once

#include "objects/i_enemy_controller.h"

class Wizard2Controller : public IEnemyController {
 public:
  void ShowSkeleton();  // delayed call, 0.45 s into the summoning

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    IEnemyController::describe(c);
    c.op("ShowSkeleton", &C::ShowSkeleton);
    c.spawns({kSkeletonTemplate});  // a level with a wizard fails at its load without it
  }

  int skeletonsSummoned() const { return SkeletonNumber; }
  static constexpr const char* kSkeletonTemplate = "Prefabs/Characters/Skeleton1";

 protected:
  void onPhysicsStep() override;

 private:
  float AttackInterval = 2.5f;  // seconds until the next summoning
  int SkeletonMax = 100;        // most skeletons one wizard summons
  int SkeletonNumber = 0;       // skeletons summoned so far
};
