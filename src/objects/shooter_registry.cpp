/*
 * Ties component classes to text names in the registry it is handed, one call for each class. Each
 * name repeats its class name letter for letter, but the compiler checks only the class: renaming
 * a class leaves the old text in place.
 */
#include "game_registry.h"

#include "objects/archer1_controller.h"
#include "objects/arrow_controller.h"
#include "objects/barbarian3_enemy_controller.h"
#include "objects/dragon_enemy_controllers.h"
#include "objects/flame_controllers.h"
#include "objects/goblin1_controller.h"
#include "objects/knife_controller.h"
#include "objects/rock_controller.h"
#include "objects/skeleton1_controller.h"
#include "objects/skeleton2_controller.h"
#include "objects/skeleton3_controller.h"
#include "objects/weapon_controller.h"
#include "objects/zombie3_enemy_controller.h"

// The enemies that shoot, their projectiles, and the skeletons that rise from the ground.
void registerShooterComponents(eng::Registry& registry) {
  registry.add<Archer1Controller>("Archer1Controller");
  registry.add<Barbarian3EnemyController>("Barbarian3EnemyController");
  registry.add<Dragon1EnemyController>("Dragon1EnemyController");
  registry.add<Dragon2EnemyController>("Dragon2EnemyController");
  registry.add<Goblin1Controller>("Goblin1Controller");
  registry.add<Zombie3EnemyController>("Zombie3EnemyController");

  // The arrow, knife, rock, weapon and flame components are entries of their own, apart from the
  // enemies above.
  registry.add<ArrowController>("ArrowController");
  registry.add<KnifeController>("KnifeController");
  registry.add<RockController>("RockController");
  registry.add<WeaponController>("WeaponController");
  registry.add<Flame1Controller>("Flame1Controller");
  registry.add<Flame2Controller>("Flame2Controller");

  // Skeleton1Controller is also fetched by type in the summoning wizard, which clears its
  // ShowWhenPlayerisClose.
  registry.add<Skeleton1Controller>("Skeleton1Controller");
  registry.add<Skeleton2Controller>("Skeleton2Controller");
  registry.add<Skeleton3Controller>("Skeleton3Controller");
}
