/*
 * Plays the intro's sounds: the calm tune fades in on the first frame, and later calls switch to
 * the scratch, the danger music and back, or add the trumpet. Only the fades go through
 * SoundUtils; the other changes cut at once.
 */
#include "sound/intro_sound_controller.h"

#include "platform/audio/sound_source.h"
#include "shared/sound_utils.h"

namespace {
// An empty handle, or one whose sound is gone, is passed over.
void play(eng::Ref<eng::SoundSource>& au) {
  if (eng::SoundSource* s = au.get()) s->play();
}
void stop(eng::Ref<eng::SoundSource>& au) {
  if (eng::SoundSource* s = au.get()) s->stop();
}
}  // namespace

void IntroSoundController::onFirstFrame() { PlayBackgroundMusic(this); }

void IntroSoundController::PlayBackgroundMusic(eng::Component* source) {
  SoundUtils::PlaySoundWithFade(source, auRelax.get());
}

void IntroSoundController::StopBackgroundMusicWhenIntroIsComplete(eng::Component* source) {
  SoundUtils::StopSoundWithFade(source, auRelax.get());
}

void IntroSoundController::PlayScratchWhenDragonAtScene2() {
  stop(auRelax);
  play(auScratch);
}

void IntroSoundController::PlayDangerMusic() {
  stop(auScratch);
  play(auDanger);
}

void IntroSoundController::StopDangerMusicAndPlayBackgroundMusic(eng::Component* source) {
  if (source) source->startRoutine(ChangeMusic(kChangeMusicDelay));
}

eng::Routine IntroSoundController::ChangeMusic(float delay) {
  // These copies live in the coroutine's frame, so nothing is read through this controller after
  // the wait, even if it is removed while `source` lives on.
  eng::Ref<eng::SoundSource> danger = auDanger;
  eng::Ref<eng::SoundSource> relax = auRelax;
  co_await eng::wait(delay);
  stop(danger);
  play(relax);
}

void IntroSoundController::PlayTrumbet() { play(auTrumbet); }
