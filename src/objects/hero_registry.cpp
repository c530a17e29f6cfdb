#include "game_registry.h"
#include "objects/player_controller.h"
#include "objects/player_dying_controller.h"
#include "shared/background_music_controller.h"
#include "shared/fader_controller.h"

// The component classes of the Hero, his dying figure, the fader, the music and sound fades.
void registerHeroComponents(eng::Registry& registry) {
  registry.add<PlayerController>("PlayerController");
  registry.add<PlayerDyingController>("PlayerDyingController");
  registry.add<FaderController>("FaderController");
  registry.add<BackgroundMusicController>("BackgroundMusicController");
}
