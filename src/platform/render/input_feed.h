// Turns SDL's keyboard, mouse, touch and gamepad events into the World's input.
//
// Keys: A, D, E, Space, Escape, Enter, F11, F12, with the arrows as aliases (Left = A,
// Right = D, Up = Space, Down = E). Gamepads (SDL's GameController API, plugged in and
// out at any time): left stick or d-pad walk (A / D), south button fires (E), east jumps
// (Space), start is Escape. The menus' keys come along: the arrows, d-pad and stick are
// Up / Down / Left / Right, Enter, Space and south are Accept, Escape and east are Back.
// The device last used (keys or mouse, touch, pad) is kept in the input. A key stays held while any of its sources holds it, so
// letting go of the arrow does not release A still held on the keyboard or the pad.
// Mouse buttons and touches become pointer events in window pixels; a touch or click
// clears `gamepadInUse`, any gamepad use sets it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>

#include "platform/input.h"

union SDL_Event;
struct _SDL_GameController;

namespace eng {

class World;
class Graphics;

// One event as it was fed to the World's input, for the input recorder.
struct FedEvent {
  enum class Kind : uint8_t { KeyDown, KeyUp, Pointer };
  Kind kind = Kind::KeyDown;
  Key key = Key::A;
  PointerEvent pointer{PointerPhase::Down, {}, -1};
};

class InputFeed {
 public:
  // `graphics` may be null (no window): pointer positions are then taken as they come.
  InputFeed(World& world, Graphics* graphics);
  ~InputFeed();
  InputFeed(const InputFeed&) = delete;
  InputFeed& operator=(const InputFeed&) = delete;

  // Feeds one SDL event; true when it was input.
  bool handle(const SDL_Event& e);
  // Called with every key change and pointer event as it is fed.
  std::function<void(const FedEvent&)> onEvent;
  size_t gamepadCount() const { return pads.size(); }
  // Closes the open gamepads (before the gamepad subsystem is shut down).
  void closeGamepads();

 private:
  enum Source : uint8_t { Keyboard = 1, KeyboardAlias = 2, PadButton = 4, PadDpad = 8, PadStick = 16 };
  bool keyEvent(const SDL_Event& e);
  bool mouseEvent(const SDL_Event& e);
  bool fingerEvent(const SDL_Event& e);
  bool padEvent(const SDL_Event& e);
  void setSource(Key k, uint8_t source, bool down);
  // A pad was used: the screens speak of it and of its buttons' labels.
  void padUsed(int32_t joystickId);
  void feedPointer(PointerEvent p);
  Vec2 windowScale() const;

  World& world;
  Graphics* graphics;
  std::array<uint8_t, static_cast<size_t>(Key::Count)> sources{};
  std::map<int32_t, _SDL_GameController*> pads;  // by joystick instance id
};

}  // namespace eng
