// Driving a World without a window: fixed 1/60 s frames and injected input. Used by the
// `--headless` command line and by the tests, which load real scenes, press keys and
// buttons, step frames and look at objects.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/input_script.h"
#include "platform/world.h"

namespace eng {

class HeadlessDriver {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  explicit HeadlessDriver(World& world) : world_(world) {}
  World& world() { return world_; }

  // Scripted events, relative to frame 0 of the run.
  void play(const InputScript& script);
  // Input from now: a key tapped for one frame, held for some seconds, or a screen button
  // clicked (down now, up on the next frame) or pressed and released.
  void press(Key k);
  void hold(Key k, float seconds);
  void keyDown(Key k);
  void keyUp(Key k);
  void click(const std::string& buttonName);
  void buttonDown(const std::string& buttonName);
  void buttonUp(const std::string& buttonName);

  void step();
  // Feeds the events due on the coming frame and counts it, without running it (a window
  // run plays a script this way, its loop running the frames).
  void feedDue();
  void stepFrames(int n);
  void stepSeconds(float seconds);
  // Steps until `done` holds (checked after each frame) or the time runs out; true if done.
  bool runUntil(const std::function<bool()>& done, float maxSeconds);
  uint64_t frame() const { return frame_; }
  double seconds() const { return frame_ * double(kFrameSeconds); }

  // How a named screen button is clicked, pressed and released (installed with the UI).
  std::function<void(Object&)> clickButton;
  std::function<void(Object&)> pressButton;
  std::function<void(Object&)> releaseButton;

 private:
  void apply(const ScriptEvent& e);
  Object& button(const std::string& name, int line);

  World& world_;
  std::vector<ScriptEvent> pending_;
  uint64_t frame_ = 0;
};

}  // namespace eng
