// Volume fades for music and effects, and the global sound switch of the music buttons.
// The fades are waiting routines run on a component the caller names ("source"), so they
// end when that component's object is removed. All steps wait on game time.
#pragma once

#include "platform/handle.h"
#include "platform/routine.h"

namespace eng {
class Component;
class Image;
class SoundSource;
}  // namespace eng

class SoundUtils {
 public:
  // Switches the global sound off when it is on, else on (volume 0 or 1, not saved), and
  // gives the image the picture of the new state: "Sprites/UI/no-music" or "Sprites/UI/music".
  static void ToggleSound(eng::Image* imgMusic);
  // A music button shows the state of the global volume, which outlives the scenes:
  // "Sprites/UI/no-music" when it is exactly 0, else "Sprites/UI/music". Every music
  // button shows it from its scene's first frame, so its first press is heard.
  static void ShowSoundState(eng::Image* imgMusic);

  // Starts `audio` silent and fades it in on `source`.
  static void PlaySoundWithFade(eng::Component* source, eng::SoundSource* audio);
  // Fade out in 0.1 s (or 0.3 s) steps on `source`, when `source` exists.
  static void StopSoundWithFade(eng::Component* source, eng::SoundSource* audio);
  static void StopSoundWithFadeSlow(eng::Component* source, eng::SoundSource* audio);

  // Plays `audio` from its start and raises its volume by 0.05 every 0.1 s until it is 1.
  static eng::Routine FadeSoundIn(eng::Ref<eng::SoundSource> audio);
  // Lowers the volume by 0.1 every 0.1 s (0.3 s) until it is 0, then stops the sound.
  static eng::Routine FadeSoundOut(eng::Ref<eng::SoundSource> audio);
  static eng::Routine FadeSoundOutSlow(eng::Ref<eng::SoundSource> audio);

 private:
  static eng::Routine fadeOut(eng::Ref<eng::SoundSource> audio, float stepSeconds);
};
