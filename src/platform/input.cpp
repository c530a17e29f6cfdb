/*
 * Collects key and pointer events between frames and turns them into one steady state per frame,
 * and maps keys to their names and back. beginFrame() must run before the frame's queries, as it
 * publishes what was gathered and clears it for the next.
 */
#include "platform/input.h"

#include <iterator>

namespace eng {

namespace {
// Indexed by Key, so the order must follow the enum; the assert below checks only the number.
constexpr std::string_view kNames[] = {"A",    "D",     "E",    "Space", "Escape", "Enter", "F11", "Up",
                                       "Down", "Left", "Right", "Accept", "Back",  "F12"};
static_assert(std::size(kNames) == static_cast<size_t>(Key::Count), "a name for every key");
}

std::string_view keyName(Key k) { return kNames[static_cast<size_t>(k)]; }

bool keyFromName(std::string_view name, Key& out) {
  for (size_t i = 0; i < static_cast<size_t>(Key::Count); ++i)
    if (kNames[i] == name) {
      out = static_cast<Key>(i);
      return true;
    }
  return false;
}

void Input::keyDown(Key k) {
  KeyState& s = keys[static_cast<size_t>(k)];
  // Repeated downs of a held key add no new press.
  if (!s.physicallyHeld) s.downSinceFrame = true;
  s.physicallyHeld = true;
}

void Input::keyUp(Key k) {
  KeyState& s = keys[static_cast<size_t>(k)];
  if (s.physicallyHeld) s.upSinceFrame = true;
  s.physicallyHeld = false;
}

void Input::beginFrame() {
  // A tap shorter than a frame still counts as pressed (and held) for that one frame.
  for (KeyState& s : keys) {
    s.pressedThisFrame = s.downSinceFrame;
    s.releasedThisFrame = s.upSinceFrame;
    s.held = s.physicallyHeld || s.downSinceFrame;
    s.downSinceFrame = false;
    s.upSinceFrame = false;
  }
  frameEvents.swap(pending);
  pending.clear();
  if (!frameEvents.empty()) lastPointer = frameEvents.back().screen;
}

}  // namespace eng
