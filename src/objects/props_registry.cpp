/*
 * Adds seven component classes to the registry the caller hands in, each under a text name spelled
 * like its class. Nothing is kept here, so a second registry needs its own call, and a new prop
 * class its own line.
 */
#include "game_registry.h"
#include "objects/box_platform_controller.h"
#include "objects/fairy_controller.h"
#include "objects/heart_controller.h"
#include "objects/parallax_controller.h"
#include "objects/sign_controller.h"
#include "objects/water_block_controller.h"
#include "objects/water_controller.h"

// The component classes of hearts, the fairy and the level props.
void registerPropComponents(eng::Registry& registry) {
  registry.add<HeartController>("HeartController");
  registry.add<FairyController>("FairyController");
  registry.add<WaterController>("WaterController");
  registry.add<WaterBlockController>("WaterBlockController");
  registry.add<BoxPlatformController>("BoxPlatformController");
  registry.add<SignController>("SignController");
  registry.add<ParallaxController>("ParallaxController");
}
