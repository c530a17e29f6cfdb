/*
 * Switches the world's global volume for the music buttons and fades single sounds in and out. The
 * fades are coroutines whose only progress is the sound's own volume: each step reads it back,
 * changes it and waits, so a fade-out begins from whatever level the sound has at that moment. The
 * starter methods hand these coroutines to a component to run, and both fade-out speeds share one
 * loop that differs only in its wait.
 */
#include "shared/sound_utils.h"

#include "platform/audio/audio.h"
#include "platform/audio/sound_source.h"
#include "platform/component.h"
#include "platform/ui/image.h"
#include "platform/world.h"

namespace {
constexpr float kFadeInStep = 0.05f;
constexpr float kFadeOutStep = 0.1f;
constexpr float kStepSeconds = 0.1f;
constexpr float kSlowStepSeconds = 0.3f;
constexpr const char* kMusicOnPicture = "Sprites/UI/music";
constexpr const char* kMusicOffPicture = "Sprites/UI/no-music";
}  // namespace

void SoundUtils::ToggleSound(eng::Image* imgMusic) {
  if (!imgMusic) return;
  eng::Audio* audio = imgMusic->world().system<eng::Audio>();
  // The sound as it is decides, not the picture, so a press is always heard; the picture
  // decides only in a world without sound.
  bool turnOff = audio ? audio->volume() != 0 : imgMusic->pictureName() == "music";
  if (audio) audio->setVolume(turnOff ? 0.0f : 1.0f);
  imgMusic->setPicture(turnOff ? kMusicOffPicture : kMusicOnPicture);
}

void SoundUtils::ShowSoundState(eng::Image* imgMusic) {
  if (!imgMusic) return;
  eng::Audio* audio = imgMusic->world().system<eng::Audio>();
  // A world without an audio system shows the music-on picture.
  imgMusic->setPicture(audio && audio->volume() == 0 ? kMusicOffPicture : kMusicOnPicture);
}

void SoundUtils::PlaySoundWithFade(eng::Component* source, eng::SoundSource* audio) {
  if (!source || !audio) return;
  audio->setVolume(0);
  audio->play();
  source->startRoutine(FadeSoundIn(audio));
}

void SoundUtils::StopSoundWithFade(eng::Component* source, eng::SoundSource* audio) {
  if (source) source->startRoutine(FadeSoundOut(audio));
}

void SoundUtils::StopSoundWithFadeSlow(eng::Component* source, eng::SoundSource* audio) {
  if (source) source->startRoutine(FadeSoundOutSlow(audio));
}

eng::Routine SoundUtils::FadeSoundIn(eng::Ref<eng::SoundSource> audio) {
  if (!audio) co_return;
  audio->setTime(0);
  audio->play();
  // The handle is tested again after each wait, since the sound may be gone by then. From 0, steps
  // of 0.05 take about 20 rounds, or 2 seconds.
  while (audio && audio->volume() < 1) {
    audio->setVolume(audio->volume() + kFadeInStep);
    co_await eng::wait(kStepSeconds);
  }
}

eng::Routine SoundUtils::FadeSoundOut(eng::Ref<eng::SoundSource> audio) { return fadeOut(audio, kStepSeconds); }

eng::Routine SoundUtils::FadeSoundOutSlow(eng::Ref<eng::SoundSource> audio) {
  return fadeOut(audio, kSlowStepSeconds);
}

eng::Routine SoundUtils::fadeOut(eng::Ref<eng::SoundSource> audio, float stepSeconds) {
  // From volume 1 this takes about ten rounds: 1 second with the normal step, 3 with the slow one.
  // A sound already at 0 skips the loop and is stopped at once.
  while (audio && audio->volume() > 0) {
    audio->setVolume(audio->volume() - kFadeOutStep);
    co_await eng::wait(stepSeconds);
  }
  if (audio) audio->stop();
}
