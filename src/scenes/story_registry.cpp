/*
 * Adds component classes to the registry, each under a string equal to its C++ class name. The
 * template argument picks the class and the string is a separate literal, so renaming a class
 * leaves its registered name as it was. A further component of this group needs both its include
 * and its own add call here.
 */
#include "game_registry.h"
#include "platform/audio/sound_source.h"
#include "platform/render/camera.h"
#include "platform/render/world_text.h"
#include "scenes/intro_scene_controller.h"
#include "scenes/intro_ui_controller.h"
#include "scenes/story_dragon_controller.h"
#include "scenes/story_flame_controller.h"
#include "scenes/story_knight_controller.h"
#include "scenes/story_princess_controller.h"
#include "shared/fader_controller.h"
#include "sound/intro_sound_controller.h"
#include "ui/market_controller.h"
#include "ui/market_item_ad_reward_controller.h"
#include "ui/market_item_controller.h"

// The component classes of the intro story, its actors and sound, and the market.
void registerStoryComponents(eng::Registry& registry) {
  // The compiler does not compare the string with the class, so a mismatched pair would still
  // build.
  registry.add<IntroSceneController>("IntroSceneController");
  registry.add<IntroUIController>("IntroUIController");
  registry.add<IntroSoundController>("IntroSoundController");
  registry.add<DragonController>("DragonController");
  registry.add<KnightController>("KnightController");
  registry.add<PrincessController>("PrincessController");
  registry.add<FlameController>("FlameController");
  registry.add<MarketController>("MarketController");
  registry.add<MarketItemController>("MarketItemController");
  registry.add<MarketItemAdRewardController>("MarketItemAdRewardController");
}
