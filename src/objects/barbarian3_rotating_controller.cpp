/*
 * Runs the ordinary knock-out's first frame, then starts the victory tune if a music controller is
 * found.
 */
#include "objects/barbarian3_rotating_controller.h"

#include "platform/world.h"
#include "shared/background_music_controller.h"

void Barbarian3RotatingController::onFirstFrame() {
  EnemyRotatingController::onFirstFrame();
  goSoundControl = world().find("SoundControl");
  if (BackgroundMusicController* music = MusicOf(goSoundControl.get())) music->PlayWin();
}
