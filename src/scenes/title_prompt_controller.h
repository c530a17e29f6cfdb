// The title's prompt: what to press to start on the device the player holds. A touch
// screen gets "Touch the screen to start", a keyboard (or a mouse, which comes with one)
// "Press Enter to start", a gamepad its own south button's label ("Press A to start",
// "Press Cross to start" on a PlayStation pad). It follows the last device used.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/input.h"
#include "platform/registry.h"

class TitlePromptController : public eng::Component {
 public:
  static std::string PromptFor(eng::InputDevice device, const std::string& padButton);

  template <class C>
  static void describe(eng::ClassInfo<C>&) {}

 protected:
  void onFrame() override;
};
