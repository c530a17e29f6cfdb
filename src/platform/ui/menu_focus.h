// Menus by keys and gamepad: a MenuFocus on a screen (a canvas, a panel, a dialog) makes
// its usable buttons reachable without a pointer. The focus starts on `first` (or the
// first usable button), Up / Down / Left / Right move it to the nearest button that way
// on the screen, Accept clicks it and Back clicks the screen's `back` button. While a
// keyboard or gamepad is in use a frame is drawn round the focused button.
//
// Screens stack: the MenuFocus that started last (a dialog opened over a menu) has the
// keys until it stops (the dialog is hidden), and the one beneath takes them back. The
// keys a menu acted on are consumed for the rest of the frame, so closing a dialog with
// Space does not make the Hero jump, nor does Escape both close it and pause.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace eng {

class Button;
class Graphics;
class Object;
class Ui;
class World;
struct PixelRect;

class MenuFocus : public Component {
 public:
  std::string first;  // path below this object of the button focused first; empty: the first usable
  std::string back;   // path below this object of the button Back clicks; empty: Back does nothing

  template <class C>
  static void describe(ClassInfo<C>& c) {
    c.field("first", &C::first, "path of the button focused first (empty: the first usable one)");
    c.field("back", &C::back, "path of the button that Escape or the pad's east button clicks");
  }

 protected:
  void onEnable() override;
  void onDisable() override;
};

// The Ui's part that runs the focus: the stack of screens and the focused button.
class FocusNavigator {
 public:
  void add(MenuFocus& screen);
  void remove(MenuFocus& screen);
  // Reads the menu keys of this frame (the Ui's input phase); handlers run here.
  void input(Ui& ui, World& world);
  // The focused button, or nullptr when no screen has the keys.
  Button* focused() const;
  // Draws the focus frame round `rect` when `o` is the focused button and keys are in use.
  void drawFrameIfFocused(Graphics& g, const World& world, const Object& o, const PixelRect& rect, float scale) const;

 private:
  MenuFocus* top() const;
  std::vector<Button*> candidates(const Ui& ui, const MenuFocus& screen) const;
  Button* initial(const MenuFocus& screen, const std::vector<Button*>& usable) const;
  Button* nearest(const Ui& ui, const Button& from, Vec2 direction, const std::vector<Button*>& usable) const;

  std::vector<Ref<MenuFocus>> screens_;
  Ref<MenuFocus> focusedIn_;
  Ref<Button> focused_;
  bool moved_ = false;  // the player has moved the focus on this screen
};

}  // namespace eng
