// What the pick-up pop-ups (won coin, won amount, potion message) share: they rise on
// game time and remove themselves after a while.
#pragma once

#include <optional>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace eng {
class Object;
}

// The pop-ups' font sizes are tenths of a world unit: size 5 is half a unit high.
constexpr float worldTextSize(float fontSize) { return fontSize * 0.1f; }

// Waits `delay` game seconds, then removes the object if it still exists.
eng::Routine destroyAfter(eng::Ref<eng::Object> object, float delay);
// A pop-up's rise through the world: up by a speed x each frame's game time (nothing while
// paused). It keeps its own place in the world, so a pop-up carried by one that rises too
// (the won coin's picture under the amount won) still rises at its own speed.
class Rise {
 public:
  // Where the rise starts: the object's place when it was made.
  void start(const eng::Object& object);
  void step(eng::Object& object, float speed);

 private:
  std::optional<eng::Vec3> at_;
};
