/*
 * Sorts SDL events by type to a keyboard, mouse, finger or gamepad handler, which turns them into
 * changes of the World's input. Keys, pad buttons and sticks meet in setSource, which keeps a mask
 * of holders for each key and passes on only the first press and the last release. Mouse and touch
 * meet in feedPointer, with positions in window pixels. Both paths feed the input first and call
 * onEvent afterwards. A pad is opened when its added event arrives and stays in `pads` until it is
 * removed or closeGamepads runs.
 */
#include "platform/render/input_feed.h"

#include <cmath>

#include <SDL.h>

#include "platform/log.h"
#include "platform/render/graphics.h"
#include "platform/world.h"

namespace eng {

namespace {
constexpr Sint16 kStickDeadzone = 12000;  // of 32767: a resting stick drifts well below this

// `alias` picks the source bit, KeyboardAlias or Keyboard, so two physical keys can hold one Key
// independently: A and the left arrow both feed Key::A, and releasing one leaves the other's bit
// set.
struct KeyBinding {
  SDL_Keycode code;
  Key key;
  bool alias;
};
// A key may feed several: the game's key, and the menus' own.
constexpr KeyBinding kKeys[] = {
    {SDLK_a, Key::A, false},           {SDLK_d, Key::D, false},           {SDLK_e, Key::E, false},
    {SDLK_SPACE, Key::Space, false},   {SDLK_SPACE, Key::Accept, false},  {SDLK_ESCAPE, Key::Escape, false},
    {SDLK_ESCAPE, Key::Back, false},   {SDLK_RETURN, Key::Enter, false},  {SDLK_RETURN, Key::Accept, true},
    {SDLK_KP_ENTER, Key::Enter, true}, {SDLK_KP_ENTER, Key::Accept, true}, {SDLK_F11, Key::F11, false},
    {SDLK_F12, Key::F12, false},       {SDLK_LEFT, Key::A, true},          {SDLK_LEFT, Key::Left, false},
    {SDLK_RIGHT, Key::D, true},        {SDLK_RIGHT, Key::Right, false},    {SDLK_UP, Key::Space, true},
    {SDLK_UP, Key::Up, false},         {SDLK_DOWN, Key::E, true},          {SDLK_DOWN, Key::Down, false},
};

// `dpad` picks the source bit, PadDpad or PadButton.
struct PadBinding {
  SDL_GameControllerButton button;
  Key key;
  bool dpad;
};
constexpr PadBinding kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, Key::E, false},          {SDL_CONTROLLER_BUTTON_A, Key::Accept, false},
    {SDL_CONTROLLER_BUTTON_B, Key::Space, false},      {SDL_CONTROLLER_BUTTON_B, Key::Back, false},
    {SDL_CONTROLLER_BUTTON_START, Key::Escape, false}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::A, true},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left, true}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::D, true},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right, true}, {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up, true},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down, true},
};

// What the pad's south button says on it.
std::string acceptLabel(SDL_GameController* pad) {
  // A null pad counts as an unknown type and gets the default label.
  switch (pad ? SDL_GameControllerGetType(pad) : SDL_CONTROLLER_TYPE_UNKNOWN) {
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5: return "Cross";
    default: return "A";
  }
}
}  // namespace

InputFeed::InputFeed(World& w, Graphics* g) : world(w), graphics(g) {
#ifdef __ANDROID__
  world.input.device = InputDevice::Touch;  // a phone's screen is its first hand
#endif
}

InputFeed::~InputFeed() { closeGamepads(); }

// Clearing the map makes a second call harmless: after an explicit call the destructor finds
// nothing left to close.
void InputFeed::closeGamepads() {
  for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
  pads.clear();
}

// True means the event was taken as input, even if it changed nothing, as with a key repeat or a
// right click.
bool InputFeed::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return keyEvent(e);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: return mouseEvent(e);
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return fingerEvent(e);
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: return padEvent(e);
    default: return false;
  }
}

// `source` may hold several bits at once. With A held (1), pressing the left arrow gives 3 and
// reports nothing; releasing A leaves 2, still held; releasing the arrow gives 0 and only then is
// keyUp sent. Repeating a state already set is silent too, so callers need not track it.
void InputFeed::setSource(Key k, uint8_t source, bool down) {
  uint8_t& s = sources[static_cast<size_t>(k)];
  uint8_t before = s;
  s = down ? uint8_t(s | source) : uint8_t(s & ~source);
  if ((before != 0) == (s != 0)) return;
  if (s) {
    world.input.keyDown(k);
  } else {
    world.input.keyUp(k);
  }
  if (onEvent) onEvent({s ? FedEvent::Kind::KeyDown : FedEvent::Kind::KeyUp, k, {}});
}

bool InputFeed::keyEvent(const SDL_Event& e) {
  // Repeats are taken before the table is searched, so they count as input for unbound keys as
  // well.
  if (e.key.repeat) return true;
  bool known = false;
  // The search goes on after a match, because one key code can feed several Keys: Space feeds both
  // Space and Accept.
  for (const KeyBinding& b : kKeys)
    if (b.code == e.key.keysym.sym) {
      setSource(b.key, b.alias ? KeyboardAlias : Keyboard, e.type == SDL_KEYDOWN);
      known = true;
    }
  if (known && e.type == SDL_KEYDOWN) world.input.device = InputDevice::Keyboard;
  return known;
}

// An id that is not in `pads` still marks the gamepad as used, with the default label.
void InputFeed::padUsed(int32_t which) {
  world.input.gamepadInUse = true;
  world.input.device = InputDevice::Gamepad;
  auto it = pads.find(which);
  world.input.gamepadAcceptName = acceptLabel(it == pads.end() ? nullptr : it->second);
}

Vec2 InputFeed::windowScale() const {
  // Mouse positions come in window points; on a high-density screen the drawing has more pixels.
  if (!graphics || !graphics->window()) return {1, 1};
  int w = 0, h = 0;
  SDL_GetWindowSize(graphics->window(), &w, &h);
  PixelSize px = graphics->windowSize();
  // A window without a size would mean dividing by zero, so positions are then left unscaled.
  // Otherwise a window 800 points wide with 1600 pixels gives 2, and a mouse x of 100 becomes 200.
  if (w <= 0 || h <= 0) return {1, 1};
  return {float(px.width) / float(w), float(px.height) / float(h)};
}

// Key::A only fills the slot here: for Kind::Pointer the key carries no meaning.
void InputFeed::feedPointer(PointerEvent p) {
  world.input.pointer(p);
  if (onEvent) onEvent({FedEvent::Kind::Pointer, Key::A, p});
}

bool InputFeed::mouseEvent(const SDL_Event& e) {
  // Touches also arrive as synthetic mouse events; the finger events carry them.
  if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) return true;
  Vec2 s = windowScale();
  if (e.type == SDL_MOUSEMOTION) {
    if (!(e.motion.state & SDL_BUTTON_LMASK)) return true;  // only drags matter to the buttons
    feedPointer({PointerPhase::Move, {float(e.motion.x) * s.x, float(e.motion.y) * s.y}, -1});
    return true;
  }
  if (e.button.button != SDL_BUTTON_LEFT) return true;
  // Set before the pointer is fed, so an onEvent listener already sees the new device. Mouse moves
  // do not change the device.
  world.input.gamepadInUse = false;
  world.input.device = InputDevice::Keyboard;  // a mouse comes with a keyboard
  feedPointer({e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
               {float(e.button.x) * s.x, float(e.button.y) * s.y}, -1});
  return true;
}

// SDL gives touch positions as fractions of the window, so 0.5 across 1280 pixels becomes 640. The
// finger id keeps simultaneous touches apart, while the mouse uses -1.
bool InputFeed::fingerEvent(const SDL_Event& e) {
  PixelSize px = graphics ? graphics->windowSize()
                          : PixelSize{world.options().screenWidth, world.options().screenHeight};
  PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                       : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                : PointerPhase::Move;
  if (phase == PointerPhase::Down) {
    world.input.gamepadInUse = false;
    world.input.device = InputDevice::Touch;
  }
  feedPointer({phase, {e.tfinger.x * float(px.width), e.tfinger.y * float(px.height)}, int64_t(e.tfinger.fingerId)});
  return true;
}

bool InputFeed::padEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // In an added event `which` is a device index; in the other pad events it is the joystick
      // instance id. That is why the map is keyed by the id asked from the opened pad.
      SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
      if (!pad) {
        logLine(std::string("cannot open the gamepad: ") + SDL_GetError());
        return true;
      }
      pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      logLine(std::string("gamepad connected: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
      return true;
    }
    // The source bits do not record which pad set them, so removing one pad clears the pad bits of
    // every key. Keys held on the keyboard stay held.
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads.find(e.cdevice.which);
      if (it != pads.end()) {
        SDL_GameControllerClose(it->second);
        pads.erase(it);
      }
      if (pads.empty() && world.input.device == InputDevice::Gamepad) world.input.device = InputDevice::Keyboard;
      // Whatever the pad held is let go, so the Hero does not walk on by himself.
      for (size_t k = 0; k < sources.size(); ++k) setSource(static_cast<Key>(k), PadButton | PadDpad | PadStick, false);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      for (const PadBinding& b : kPadButtons)
        if (b.button == e.cbutton.button) {
          setSource(b.key, b.dpad ? PadDpad : PadButton, down);
          if (down) padUsed(e.cbutton.which);
        }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // Both directions are set on each event, so a stick thrown from left to right releases one
      // side as it presses the other. At -20000 A and Left are held; at 5000, or exactly 12000,
      // neither side is.
      Sint16 v = e.caxis.value;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        setSource(Key::A, PadStick, v < -kStickDeadzone);
        setSource(Key::D, PadStick, v > kStickDeadzone);
        setSource(Key::Left, PadStick, v < -kStickDeadzone);
        setSource(Key::Right, PadStick, v > kStickDeadzone);
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {  // positive is down
        setSource(Key::Up, PadStick, v < -kStickDeadzone);
        setSource(Key::Down, PadStick, v > kStickDeadzone);
      } else {
        return true;
      }
      // Drift inside the dead zone can release keys but does not make the pad the device in use.
      if (std::abs(int(v)) > kStickDeadzone) padUsed(e.caxis.which);
      return true;
    }
    default: return false;
  }
}

}  // namespace eng
