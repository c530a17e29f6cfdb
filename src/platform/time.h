// Game time. Everything the game times (delays, waits, speeds) uses the scaled clock,
// which stands still at time scale 0 while frames and button handlers go on.
#pragma once

#include <cstdint>

namespace eng {

struct Time {
  static constexpr float kFixedStep = 0.02f;  // one physics step of game time
  static constexpr int kMaxStepsPerFrame = 8;  // a long stall does not spiral

  float timeScale = 1;
  float deltaTime = 0;          // scaled seconds of this frame
  float unscaledDeltaTime = 0;  // real seconds of this frame
  float fixedDeltaTime = kFixedStep;
  double time = 0;              // game clock: scaled seconds since the run started
  double unscaledTime = 0;      // real seconds since the run started
  uint64_t frameCount = 0;
  bool inPhysicsStep = false;
  // Fraction of a physics step that game time is ahead of the last step, for drawing.
  float stepAlpha = 0;
};

}  // namespace eng
