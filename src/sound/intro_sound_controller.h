// The intro's own music and effects: the calm tune, the record scratch when the dragon
// shows up, the danger music and the trumpet calls. The shared music object stays silent
// in the intro. Operations that take a `source` run their fade or wait on that component,
// so it ends with that component's object.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/routine.h"

namespace eng {
class SoundSource;
}  // namespace eng

class IntroSoundController : public eng::Component {
 public:
  static constexpr float kChangeMusicDelay = 1.3f;

  eng::Ref<eng::SoundSource> auRelax;
  eng::Ref<eng::SoundSource> auScratch;
  eng::Ref<eng::SoundSource> auDanger;
  eng::Ref<eng::SoundSource> auTrumbet;

  void PlayBackgroundMusic(eng::Component* source);
  void StopBackgroundMusicWhenIntroIsComplete(eng::Component* source);
  void PlayScratchWhenDragonAtScene2();
  void PlayDangerMusic();
  void StopDangerMusicAndPlayBackgroundMusic(eng::Component* source);
  // After `delay` seconds: the danger music stops and the calm music plays, no fades.
  eng::Routine ChangeMusic(float delay);
  void PlayTrumbet();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("auRelax", &C::auRelax, "the calm background music");
    c.field("auScratch", &C::auScratch, "the record scratch");
    c.field("auDanger", &C::auDanger, "the danger music");
    c.field("auTrumbet", &C::auTrumbet, "the trumpet call");
    c.op("PlayScratchWhenDragonAtScene2", &C::PlayScratchWhenDragonAtScene2);
    c.op("PlayDangerMusic", &C::PlayDangerMusic);
    c.op("PlayTrumbet", &C::PlayTrumbet);
  }

 protected:
  void onFirstFrame() override;
};
