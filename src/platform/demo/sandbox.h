// The engine's own demo scene ("Sandbox"): a box falls onto a platform, a trigger area
// reports it, a button pauses and resumes time, a label shows the game clock. It uses
// nothing of the game, so it shows the engine working on its own.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/ui/label.h"

namespace eng {

// Shows the game clock on a label every frame.
class SandboxClock : public Component {
 public:
  Ref<Label> label;
  template <class C>
  static void describe(ClassInfo<C>& c) {
    c.field("label", &C::label);
  }

 protected:
  void onFrame() override;
};

// Pauses (time scale 0) and resumes (1); the button's label says which comes next.
class SandboxPause : public Component {
 public:
  Ref<Label> label;
  void TogglePause();
  template <class C>
  static void describe(ClassInfo<C>& c) {
    c.field("label", &C::label);
    c.op("TogglePause", &C::TogglePause);
  }
};

// Tells on a label what entered and left this object's trigger area.
class SandboxTriggerReport : public Component {
 public:
  Ref<Label> label;
  int entered = 0;
  template <class C>
  static void describe(ClassInfo<C>& c) {
    c.field("label", &C::label);
  }

 protected:
  void onTriggerEnter(const Contact& contact) override;
  void onTriggerExit(const Contact& contact) override;
};

void registerDemoComponents(Registry& registry);

}  // namespace eng
