// Screen buttons and the handlers that scene data binds to them.
//
// A click is a pointer going down and up on the same button; releasing elsewhere cancels
// the click. Hold buttons (walking) use the press and release handlers instead: onDown
// runs when the first pointer goes down on the button, onUp when the last one lets go,
// wherever it lets go, or when the button stops running or is hidden while held. A button
// that is not interactable takes no presses, but still blocks the touches that hit it.
// Every handler runs in the input phase of the frame (see Ui).
//
// A handler in data names an object, one of its components and a by-name operation:
//   {"object": "/SceneControl", "component": "LevelUIController", "op": "ButtonPauseClick"}
//   {"object": "/SceneControl", "component": "LevelsSceneController", "op": "BtnLevelClick", "arg": 3}
// Paths are object paths as everywhere in scene data ("/Name" from the scene's roots,
// "." the button's own object, others from the template's root). Object, component, operation and argument are checked
// when the scene is loaded; a handler whose object is gone by the time it runs is skipped.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/field_codec.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace eng {

struct UiHandler {
  std::string object;     // the object path as written, for messages
  std::string component;  // class name, as in data
  std::string op;
  OpArg arg;              // null when the operation takes none
  // Filled when the scene's links are resolved. Shared, so a copy of the handler list
  // made while loading still sees the link land.
  std::shared_ptr<Ref<Object>> target = std::make_shared<Ref<Object>>();

  // Calls the operation; false when the object or its component is gone.
  bool run() const;
};

template <>
struct FieldCodec<UiHandler> {
  static void read(const nlohmann::json& j, UiHandler& v, LinkContext& ctx);
  static nlohmann::json write(const UiHandler& v);
};

class Button final : public Component {
 public:
  // The clickable flag: false ignores presses and shows the disabled tint.
  bool interactable = true;
  // On-screen controls that a gamepad replaces (walk, fire, jump) hide while one is used.
  bool hideWithGamepad = false;
  // Reached by the menu keys (see MenuFocus); a whole-screen button is not.
  bool focusable = true;
  std::vector<UiHandler> onClick;
  std::vector<UiHandler> onDown;
  std::vector<UiHandler> onUp;
  // Multiplied into the colours of the button's own image and label.
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Handlers added by code run after the ones from data.
  void addOnClick(std::function<void()> fn) { clickFns_.push_back(std::move(fn)); }
  void addOnDown(std::function<void()> fn) { downFns_.push_back(std::move(fn)); }
  void addOnUp(std::function<void()> fn) { upFns_.push_back(std::move(fn)); }

  // At least one pointer is holding the button down.
  bool isHeld() const { return holders_ > 0; }
  // The tint its image and label are drawn with now.
  Color tint() const;

  template <class C>
  static void describe(ClassInfo<C>& c) {
    c.field("interactable", &C::interactable, "false: presses are ignored and the button looks disabled");
    c.field("hideWithGamepad", &C::hideWithGamepad, "hidden while a gamepad is in use");
    c.field("focusable", &C::focusable, "reached by the menu keys and the gamepad");
    c.field("onClick", &C::onClick, "handlers run by a click (down and up on the button)");
    c.field("onDown", &C::onDown, "handlers run when the button is pressed");
    c.field("onUp", &C::onUp, "handlers run when the last pointer holding it lets go");
    c.field("normalColor", &C::normalColor);
    c.field("pressedColor", &C::pressedColor);
    c.field("disabledColor", &C::disabledColor);
  }

 private:
  friend class Ui;
  friend class FocusNavigator;
  // A pointer went down on it / one holding it let go (clicked: over the button).
  void pointerDown();
  void pointerUp(bool clicked);
  void runAll(const std::vector<UiHandler>& data, const std::vector<std::function<void()>>& code);

  int holders_ = 0;
  std::vector<std::function<void()>> clickFns_;
  std::vector<std::function<void()>> downFns_;
  std::vector<std::function<void()>> upFns_;
};

}  // namespace eng
