/*
 * Writes the start prompt for the current input device into the label on the same object, checking
 * again on each frame so that a change of device shows.
 */
#include "scenes/title_prompt_controller.h"

#include "platform/object.h"
#include "platform/ui/label.h"
#include "platform/world.h"

std::string TitlePromptController::PromptFor(eng::InputDevice device, const std::string& padButton) {
  switch (device) {
    case eng::InputDevice::Touch: return "Touch the screen to start";
    case eng::InputDevice::Gamepad: return "Press " + padButton + " to start";
    case eng::InputDevice::Keyboard: break;
  }
  // Keyboard breaks out to this line, which also answers for a value outside the listed cases.
  return "Press Enter to start";
}

void TitlePromptController::onFrame() {
  eng::Label* label = object().get<eng::Label>();
  if (!label) return;
  const eng::Input& in = world().input;
  std::string text = PromptFor(in.device, in.gamepadAcceptName);
  if (label->text != text) label->text = text;
}
