#include "game_registry.h"

#include "objects/archer1_bubble_controller.h"
#include "objects/barbarian1_bubble_controller.h"
#include "objects/barbarian2_bubble_controller.h"
#include "objects/barbarian3_bubble_controller.h"
#include "objects/barbarian3_rotating_controller.h"
#include "objects/big_bubble_controller.h"
#include "objects/bubble_pop_controller.h"
#include "objects/chest_controller.h"
#include "objects/dracula1_bubble_controller.h"
#include "objects/dragon1_bubble_controller.h"
#include "objects/dragon2_bubble_controller.h"
#include "objects/dragon2_rotating_controller.h"
#include "objects/enemy_parent_controller.h"
#include "objects/enemy_rotating_controller.h"
#include "objects/goblin1_bubble_controller.h"
#include "objects/i_bubble_top_controller.h"
#include "objects/i_bubble_trigger_controller.h"
#include "objects/i_enemy_bubble_controller.h"
#include "objects/i_enemy_controller.h"
#include "objects/ogre1_bubble_controller.h"
#include "objects/ogre1_rotating_controller.h"
#include "objects/orc1_bubble_controller.h"
#include "objects/orc2_bubble_controller.h"
#include "objects/skeleton1_bubble_controller.h"
#include "objects/skeleton2_bubble_controller.h"
#include "objects/skeleton3_bubble_controller.h"
#include "objects/small_bubble_controller.h"
#include "objects/viking1_bubble_controller.h"
#include "objects/wizard2_bubble_controller.h"
#include "objects/wizard2_rotating_controller.h"
#include "objects/wolf1_bubble_controller.h"
#include "objects/wolf2_bubble_controller.h"
#include "objects/zombie1_bubble_controller.h"
#include "objects/zombie2_bubble_controller.h"
#include "objects/zombie3_bubble_controller.h"

// The component classes of bubbles, enemy bubbles, enemies and their defeat.
void registerBubbleComponents(eng::Registry& registry) {
  registry.add<IBubbleController>("IBubbleController");
  registry.add<IBubbleTriggerController>("IBubbleTriggerController");
  registry.add<IBubbleTopController>("IBubbleTopController");
  registry.add<BigBubbleController>("BigBubbleController");
  registry.add<SmallBubbleController>("SmallBubbleController");
  registry.add<BubblePopController>("BubblePopController");
  registry.add<IEnemyBubbleController>("IEnemyBubbleController");
  registry.add<Archer1BubbleController>("Archer1BubbleController");
  registry.add<Barbarian1BubbleController>("Barbarian1BubbleController");
  registry.add<Barbarian2BubbleController>("Barbarian2BubbleController");
  registry.add<Barbarian3BubbleController>("Barbarian3BubbleController");
  registry.add<Dracula1BubbleController>("Dracula1BubbleController");
  registry.add<Dragon1BubbleController>("Dragon1BubbleController");
  registry.add<Dragon2BubbleController>("Dragon2BubbleController");
  registry.add<Goblin1BubbleController>("Goblin1BubbleController");
  registry.add<Ogre1BubbleController>("Ogre1BubbleController");
  registry.add<Orc1BubbleController>("Orc1BubbleController");
  registry.add<Orc2BubbleController>("Orc2BubbleController");
  registry.add<Skeleton1BubbleController>("Skeleton1BubbleController");
  registry.add<Skeleton2BubbleController>("Skeleton2BubbleController");
  registry.add<Skeleton3BubbleController>("Skeleton3BubbleController");
  registry.add<Viking1BubbleController>("Viking1BubbleController");
  registry.add<Wizard2BubbleController>("Wizard2BubbleController");
  registry.add<Wolf1BubbleController>("Wolf1BubbleController");
  registry.add<Wolf2BubbleController>("Wolf2BubbleController");
  registry.add<Zombie1BubbleController>("Zombie1BubbleController");
  registry.add<Zombie2BubbleController>("Zombie2BubbleController");
  registry.add<Zombie3BubbleController>("Zombie3BubbleController");

  registry.add<EnemyParentController>("EnemyParentController");
  registry.add<IEnemyController>("IEnemyController");
  registry.add<EnemyRotatingController>("EnemyRotatingController");
  registry.add<Barbarian3RotatingController>("Barbarian3RotatingController");
  registry.add<Ogre1RotatingController>("Ogre1RotatingController");
  registry.add<Wizard2RotatingController>("Wizard2RotatingController");
  registry.add<Dragon2RotatingController>("Dragon2RotatingController");
  registry.add<ChestController>("ChestController");
}
