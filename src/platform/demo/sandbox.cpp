/*
 * Writes the game clock, the pause button's caption and trigger reports to labels, and registers
 * the three components that do so.
 */
#include "platform/demo/sandbox.h"

#include <cstdio>

#include "platform/object.h"
#include "platform/world.h"

namespace eng {

void SandboxClock::onFrame() {
  if (!label) return;
  char text[64];
  std::snprintf(text, sizeof text, "Game clock: %.2f s", world().time.time);
  label->text = text;
}

void SandboxPause::TogglePause() {
  // Any nonzero scale counts as running: 0.5 pauses to 0, and the next press resumes at 1.
  bool pausing = world().time.timeScale != 0;
  world().time.timeScale = pausing ? 0.0f : 1.0f;
  if (label) label->text = pausing ? "Resume" : "Pause";
}

void SandboxTriggerReport::onTriggerEnter(const Contact& contact) {
  // Counted even when no label is linked.
  ++entered;
  if (Object* other = contact.other.get(); other && label) label->text = other->name() + " entered the area";
}

void SandboxTriggerReport::onTriggerExit(const Contact& contact) {
  if (Object* other = contact.other.get(); other && label) label->text = other->name() + " left the area";
}

void registerDemoComponents(Registry& registry) {
  registry.add<SandboxClock>("SandboxClock");
  registry.add<SandboxPause>("SandboxPause");
  registry.add<SandboxTriggerReport>("SandboxTriggerReport");
}

}  // namespace eng
