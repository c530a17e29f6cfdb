/*
 * Fills the registry with the component classes of bubbles, enemies and their defeat, each under a
 * string name. Most classes are added once by type alone. The per-kind names are built from the
 * rows of the kinds table instead, and share one class whose factory hands each new object its
 * row. A new row in that table therefore gets its names here without another line.
 */
#include "game_registry.h"

#include "objects/big_bubble_controller.h"
#include "objects/boss_rotating_controller.h"
#include "objects/bubble_pop_controller.h"
#include "objects/chest_controller.h"
#include "objects/enemy_kind_bubble_controller.h"
#include "objects/enemy_kinds.h"
#include "objects/enemy_parent_controller.h"
#include "objects/enemy_rotating_controller.h"
#include "objects/i_bubble_top_controller.h"
#include "objects/i_bubble_trigger_controller.h"
#include "objects/i_enemy_bubble_controller.h"
#include "objects/i_enemy_controller.h"
#include "objects/small_bubble_controller.h"

// The component classes of bubbles, enemy bubbles, enemies and their defeat.
void registerBubbleComponents(eng::Registry& registry) {
  registry.add<IBubbleController>("IBubbleController");
  registry.add<IBubbleTriggerController>("IBubbleTriggerController");
  registry.add<IBubbleTopController>("IBubbleTopController");
  registry.add<BigBubbleController>("BigBubbleController");
  registry.add<SmallBubbleController>("SmallBubbleController");
  registry.add<BubblePopController>("BubblePopController");
  registry.add<IEnemyBubbleController>("IEnemyBubbleController");
  // Each kind's bubble and, for the bosses, knock-out, under the names templates use.
  for (const EnemyKind& kind : EnemyKinds()) {
    // The factory is kept after the loop ends, so it captures a plain pointer to the row by value.
    // The pointer stays good because EnemyKinds() hands out one static vector that is const and
    // never grows.
    const EnemyKind* row = &kind;
    registry.add<EnemyKindBubbleController>(kind.bubbleClass(),
                                            [row] { return std::make_unique<EnemyKindBubbleController>(row); });
    // True for Barbarian3, Dragon2, Ogre1 and Wizard2, which have their own music or launch.
    // Dragon1 has neither, so it gets a bubble name here but no knock-out name.
    if (kind.ownKnockOut())
      registry.add<BossRotatingController>(kind.rotatingClass(),
                                           [row] { return std::make_unique<BossRotatingController>(row); });
  }

  registry.add<EnemyParentController>("EnemyParentController");
  registry.add<IEnemyController>("IEnemyController");
  registry.add<EnemyRotatingController>("EnemyRotatingController");
  registry.add<ChestController>("ChestController");
}
