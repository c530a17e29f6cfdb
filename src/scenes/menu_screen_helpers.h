// Small steps the menu, level selection, end and credits screens share.
#pragma once

#include <functional>

#include "platform/handle.h"

namespace eng {
class Component;
class World;
}  // namespace eng
class FaderController;

// The fader of the scene object "Fader", empty when the scene has none.
eng::Ref<FaderController> findSceneFader(eng::World& world);

// Fades to black on `owner` and then runs `next`; at once when there is no fader, so a
// screen without one still leaves.
void fadeOutThen(eng::Component& owner, FaderController* fader, std::function<void()> next);
