// Keys held and pressed this frame, and pointer/touch events for the screen UI.
// The window feeds it from SDL; headless runs and tests inject the same events.
// The arrow keys are aliases: Left = A, Right = D, Up = Space, Down = E. A gamepad's
// left stick or d-pad walks (A/D), its south button fires (E), east jumps (Space) and
// start is Escape, which the game treats as its pause key.
//
// Menus read keys of their own, so that moving the focus up never jumps or activates:
// Up, Down, Left and Right (the arrows, the d-pad, the left stick), Accept (Enter, Space,
// the pad's south button) and Back (Escape, the pad's east button).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace eng {

enum class Key : uint8_t { A, D, E, Space, Escape, Enter, F11, Up, Down, Left, Right, Accept, Back, F12, Count };

// What the player last used: what the screens tell him to press.
enum class InputDevice : uint8_t { Keyboard, Touch, Gamepad };

std::string_view keyName(Key k);
bool keyFromName(std::string_view name, Key& out);

enum class PointerPhase : uint8_t { Down, Up, Move };

// A pointer event in window pixels, origin at the top left.
struct PointerEvent {
  PointerPhase phase;
  Vec2 screen;
  int64_t finger = -1;  // -1: the mouse
};

class Input {
 public:
  bool held(Key k) const { return state(k).held; }
  bool pressed(Key k) const { return state(k).pressedThisFrame; }
  bool released(Key k) const { return state(k).releasedThisFrame; }

  // Feeding, between frames: a key went down or up.
  void keyDown(Key k);
  void keyUp(Key k);
  void pointer(PointerEvent e) { pending.push_back(e); }
  // Pointer events of this frame, for the screen UI.
  const std::vector<PointerEvent>& pointerEvents() const { return frameEvents; }
  // Starts a frame: what was fed since the last frame becomes this frame's input.
  void beginFrame();
  // The last pointer position seen (window pixels).
  Vec2 pointerPosition() const { return lastPointer; }
  // Takes a press away from the rest of the frame, once a menu has acted on it.
  void consume(Key k) { keys[static_cast<size_t>(k)].pressedThisFrame = false; }
  bool gamepadInUse = false;
  InputDevice device = InputDevice::Keyboard;
  // The label of the gamepad's south button ("A", or "Cross" on a PlayStation pad).
  std::string gamepadAcceptName = "A";

 private:
  struct KeyState {
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool downSinceFrame = false;  // pressed between frames (also if released again)
    bool upSinceFrame = false;
    bool physicallyHeld = false;
  };
  const KeyState& state(Key k) const { return keys[static_cast<size_t>(k)]; }
  std::array<KeyState, static_cast<size_t>(Key::Count)> keys{};
  std::vector<PointerEvent> pending;
  std::vector<PointerEvent> frameEvents;
  Vec2 lastPointer;
};

}  // namespace eng
