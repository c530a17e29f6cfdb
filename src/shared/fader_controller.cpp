/*
 * Fades the screen image by setting one animator flag and waiting for the image's alpha to reach
 * its target. FadeOut, FadeOutWithParam and FadeIn differ in target and callback, and each returns
 * a fadeTo routine for a component to run.
 */
#include "shared/fader_controller.h"

#include "platform/object.h"
#include "platform/render/animator.h"
#include "platform/ui/image.h"

namespace {
constexpr float kOpaque = 1;
constexpr float kClear = 0;
constexpr const char* kFadeFlag = "Fade";
}  // namespace

void FaderController::onCreate() {
  img = object().get<eng::Image>();
  am = object().get<eng::Animator>();
}

void FaderController::onFirstFrame() {
  img = object().get<eng::Image>();
  // A fader that starts black must be drawn while its animation clears it.
  if (eng::Image* image = img.get(); image && image->alpha() > 0) image->setEnabled(true);
  if (FadeInAtStart) startRoutine(FadeIn());
}

eng::Routine FaderController::FadeOut(std::function<void()> callback) {
  if (eng::Image* image = img.get()) image->setEnabled(true);
  return fadeTo(img, am, kOpaque, std::move(callback));
}

eng::Routine FaderController::FadeOutWithParam(std::function<void(int)> callback, int param) {
  return fadeTo(img, am, kOpaque, [callback = std::move(callback), param] { callback(param); });
}

eng::Routine FaderController::FadeIn() {
  eng::Ref<eng::Image> image = img;
  // Captures a copy of the handle instead of `this`, so the callback does not touch the fader
  // component.
  return fadeTo(img, am, kClear, [image] {
    if (eng::Image* i = image.get()) i->catchesTouches = false;
  });
}

eng::Routine FaderController::fadeTo(eng::Ref<eng::Image> image, eng::Ref<eng::Animator> animator, float target,
                                     std::function<void()> then) {
  if (eng::Animator* a = animator.get()) a->setBool(kFadeFlag, target == kOpaque);
  co_await eng::until([image, target] {
    eng::Image* i = image.get();
    // The exact comparison relies on the animation ending on precisely 0 or 1; one that stopped at
    // 0.99 would keep this waiting.
    return !i || i->alpha() == target;
  });
  // The wait also ends when the image is gone, so it is tested again before the callback.
  if (image && then) then();
}
