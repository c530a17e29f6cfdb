/*
 * Varies the ordinary knock-out by the kinds table row given at construction, which decides both
 * the launch and the tune. Without a row the launch is the ordinary one and no tune starts.
 */
#include "objects/boss_rotating_controller.h"

#include "platform/world.h"
#include "shared/background_music_controller.h"

namespace {
constexpr eng::Vec2 kDragonLaunch{2, 2};  // times n, a whole number from 2 to 3
constexpr int kDragonLaunchMin = 2;
constexpr int kDragonLaunchMax = 3;
}  // namespace

eng::Vec2 BossRotatingController::launchImpulse() {
  if (!kind_ || kind_->launch == KnockOutLaunch::Ordinary) return EnemyRotatingController::launchImpulse();
  // One factor scales both axes, so the direction stays the same: 2 gives (4, 4) and 3 gives (6,
  // 6).
  return kDragonLaunch * float(world().randomInt(kDragonLaunchMin, kDragonLaunchMax));
}

void BossRotatingController::onFirstFrame() {
  EnemyRotatingController::onFirstFrame();
  goSoundControl = world().find("SoundControl");
  BackgroundMusicController* music = MusicOf(goSoundControl.get());
  if (!music || !kind_) return;
  if (kind_->music == KnockOutMusic::Win) music->PlayWin();
  if (kind_->music == KnockOutMusic::EndMusic) music->PlayEndMusic();
}
