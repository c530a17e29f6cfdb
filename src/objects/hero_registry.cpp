#include "game_registry.h"
#include "shared/background_music_controller.h"
#include "shared/fader_controller.h"

// The component classes of the Hero, his dying figure, the fader, the music and sound fades.
void registerHeroComponents(eng::Registry& registry) {
  registry.add<FaderController>("FaderController");
  registry.add<BackgroundMusicController>("BackgroundMusicController");
}
