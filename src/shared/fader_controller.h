// The full-screen black fader on the scene object "Fader": a screen image whose opacity
// its Animator drives with the flag "Fade" (true: to exactly 1, false: to exactly 0).
//
// The fades are waiting routines that the caller runs on one of its own components, so
// they end with the caller's object:
//   startRoutine(scFader->FadeOut([this] { sceneSwitcher->GoToMenu(); }));
//   startRoutine(scFader->FadeOutWithParam([this](int level) { sceneSwitcher->GoToLevel(level); }, 1));
// A fader removed while a fade waits ends that fade without its callback.
#pragma once

#include <functional>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/routine.h"

namespace eng {
class Animator;
class Image;
}  // namespace eng

class FaderController : public eng::Component {
 public:
  // The fader runs FadeIn on itself on its first frame, so that a scene opening black
  // clears and then lets touches through to the controls beneath (scene data).
  bool FadeInAtStart = false;

  // Shows the image, fades to black and runs `callback` once the image is opaque.
  eng::Routine FadeOut(std::function<void()> callback);
  // Fades to black and runs `callback(param)` once opaque; leaves the image as it is.
  eng::Routine FadeOutWithParam(std::function<void(int)> callback, int param);
  // Fades to clear; once clear, the image stops catching touches.
  eng::Routine FadeIn();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("FadeInAtStart", &C::FadeInAtStart, "run FadeIn on the first frame");
  }

 protected:
  void onCreate() override;
  void onFirstFrame() override;

 private:
  // Sets "Fade", waits until the image's alpha is exactly `target`, then runs `then`.
  static eng::Routine fadeTo(eng::Ref<eng::Image> image, eng::Ref<eng::Animator> animator, float target,
                             std::function<void()> then);

  eng::Ref<eng::Image> img;
  eng::Ref<eng::Animator> am;
};
