/*
 * Plays queued input into a World at a fixed frame length. Script events and direct calls such as
 * press() land in pending_, stamped with a frame number; step() has feedDue() apply what is due
 * and then runs one world frame. frame_ is the number of the coming frame. The three button
 * callbacks must be set before a button event of their kind is applied, or apply() throws.
 */
#include "platform/headless.h"

#include <algorithm>
#include <stdexcept>

namespace eng {

void HeadlessDriver::play(const InputScript& script) {
  for (auto& e : script.events()) pending_.push_back(e);
  // Script frames count from the start of the run, not from now. The stable sort keeps events of
  // one frame in the order they were queued.
  std::stable_sort(pending_.begin(), pending_.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
}

void HeadlessDriver::keyDown(Key k) { pending_.push_back({frame_, ScriptEvent::Kind::KeyDown, k, {}, 0}); }
void HeadlessDriver::keyUp(Key k) { pending_.push_back({frame_, ScriptEvent::Kind::KeyUp, k, {}, 0}); }

void HeadlessDriver::press(Key k) {
  keyDown(k);
  pending_.push_back({frame_ + 1, ScriptEvent::Kind::KeyUp, k, {}, 0});
}

void HeadlessDriver::hold(Key k, float seconds) {
  keyDown(k);
  // At least one frame, since a short time can round to zero: 0.005 s is 0.3 of a frame. A hold of
  // 0.5 s queued at frame 10 has its release stamped frame 40.
  uint64_t frames = std::max<uint64_t>(1, frameOfSeconds(seconds));
  pending_.push_back({frame_ + frames, ScriptEvent::Kind::KeyUp, k, {}, 0});
}

void HeadlessDriver::click(const std::string& name) {
  pending_.push_back({frame_, ScriptEvent::Kind::Click, Key::A, name, 0});
}
void HeadlessDriver::buttonDown(const std::string& name) {
  pending_.push_back({frame_, ScriptEvent::Kind::ButtonDown, Key::A, name, 0});
}
void HeadlessDriver::buttonUp(const std::string& name) {
  pending_.push_back({frame_, ScriptEvent::Kind::ButtonUp, Key::A, name, 0});
}

Object& HeadlessDriver::button(const std::string& name, int line) {
  Object* o = world_.find(name);
  if (!o) {
    throw std::runtime_error((line ? "input line " + std::to_string(line) + ": " : std::string()) +
                             "there is no shown button '" + name + "' in scene '" + world_.sceneName() + "'");
  }
  return *o;
}

void HeadlessDriver::apply(const ScriptEvent& e) {
  switch (e.kind) {
    case ScriptEvent::Kind::KeyDown: world_.input.keyDown(e.key); break;
    case ScriptEvent::Kind::KeyUp: world_.input.keyUp(e.key); break;
    case ScriptEvent::Kind::Click:
      if (!clickButton) throw std::runtime_error("this world has no screen UI to click '" + e.button + "' on");
      clickButton(button(e.button, e.line));
      break;
    case ScriptEvent::Kind::ButtonDown:
      if (!pressButton) throw std::runtime_error("this world has no screen UI to press '" + e.button + "' on");
      pressButton(button(e.button, e.line));
      break;
    case ScriptEvent::Kind::ButtonUp:
      if (!releaseButton) throw std::runtime_error("this world has no screen UI to release '" + e.button + "' on");
      releaseButton(button(e.button, e.line));
      break;
  }
}

void HeadlessDriver::feedDue() {
  // Events of this frame are fed before it starts, as the window would between frames.
  size_t due = 0;
  while (due < pending_.size() && pending_[due].frame <= frame_) ++due;
  std::vector<ScriptEvent> now(pending_.begin(), pending_.begin() + due);
  // Taken out of pending_ before being applied, so a callback that queues more input doesn't
  // disturb the loop.
  pending_.erase(pending_.begin(), pending_.begin() + due);
  for (auto& e : now) apply(e);
  ++frame_;
}

void HeadlessDriver::step() {
  feedDue();
  world_.frame(kFrameSeconds);
}

void HeadlessDriver::stepFrames(int n) {
  for (int i = 0; i < n; ++i) step();
}

void HeadlessDriver::stepSeconds(float seconds) { stepFrames(static_cast<int>(frameOfSeconds(seconds))); }

bool HeadlessDriver::runUntil(const std::function<bool()>& done, float maxSeconds) {
  // The condition is first asked after a step, so a time that rounds to zero frames returns false
  // without calling it.
  uint64_t limit = frame_ + frameOfSeconds(maxSeconds);
  while (frame_ < limit) {
    step();
    if (done()) return true;
  }
  return false;
}

}  // namespace eng
