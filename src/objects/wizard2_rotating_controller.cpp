/*
 * Runs the shared knocked-out start first, then finds "SoundControl" and plays the win tune if it
 * has a music controller.
 */
#include "objects/wizard2_rotating_controller.h"

#include "platform/world.h"
#include "shared/background_music_controller.h"

void Wizard2RotatingController::onFirstFrame() {
  EnemyRotatingController::onFirstFrame();
  goSoundControl = world().find("SoundControl");
  if (BackgroundMusicController* music = MusicOf(goSoundControl.get())) music->PlayWin();
}
