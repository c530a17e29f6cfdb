/*
 * Throws the knocked-out body once, on its first frame, and starts the end music, then tests every
 * frame whether the body is at rest and can be handed over.
 */
#include "objects/dragon2_rotating_controller.h"

#include "objects/enemy_rotating_controller.h"
#include "platform/world.h"
#include "shared/background_music_controller.h"

namespace {
constexpr eng::Vec2 kLaunch{2, 2};  // times n, a whole number from 2 to 3
constexpr int kLaunchMin = 2;
constexpr int kLaunchMax = 3;
}  // namespace

void Dragon2RotatingController::onFirstFrame() {
  rb = object().get<eng::Body>();
  goSoundControl = world().find("SoundControl");
  int n = world().randomInt(kLaunchMin, kLaunchMax);
  // Both parts are scaled alike, giving an impulse of (4, 4) or (6, 6).
  if (rb) rb->addImpulse(kLaunch * float(n));
  if (BackgroundMusicController* music = MusicOf(goSoundControl.get())) music->PlayEndMusic();
}

void Dragon2RotatingController::onFrame() { HandOverWhenAtRest(*this, rb.get()); }
