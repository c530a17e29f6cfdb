// What the pick-up pop-ups (won coin, won amount, potion message) share: they rise on
// game time and remove themselves after a while.
#pragma once

#include "platform/handle.h"
#include "platform/routine.h"

namespace eng {
class Object;
}

// The pop-ups' font sizes are tenths of a world unit: size 5 is half a unit high.
constexpr float worldTextSize(float fontSize) { return fontSize * 0.1f; }

// Waits `delay` game seconds, then removes the object if it still exists.
eng::Routine destroyAfter(eng::Ref<eng::Object> object, float delay);
// Moves the object up by `speed` x this frame's game time (nothing while paused).
void rise(eng::Object& object, float speed);
