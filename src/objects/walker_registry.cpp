/*
 * Enters six enemy controllers in the registry it is handed, each under a text equal to its class
 * name. The text is not tied to the class by the compiler, so a renamed class needs its text
 * looked at too.
 */
#include "game_registry.h"

#include "objects/dracula1_enemy_controller.h"
#include "objects/ogre1_enemy_controller.h"
#include "objects/orc1_controller.h"
#include "objects/orc2_controller.h"
#include "objects/wizard2_controller.h"
#include "objects/wolf1_controller.h"

// The walking kinds with moves of their own.
void registerWalkerComponents(eng::Registry& registry) {
  registry.add<Orc1Controller>("Orc1Controller");
  registry.add<Wolf1Controller>("Wolf1Controller");
  registry.add<Orc2Controller>("Orc2Controller");
  registry.add<Dracula1EnemyController>("Dracula1EnemyController");
  registry.add<Wizard2Controller>("Wizard2Controller");
  registry.add<Ogre1EnemyController>("Ogre1EnemyController");
}
