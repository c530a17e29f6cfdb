/*
 * Lets keys and a gamepad work the buttons of the topmost running menu screen. Each MenuFocus
 * enters the navigator's stack when enabled and leaves it when disabled. Once per call, input
 * picks the top screen, gathers its usable buttons afresh, repairs the focus if it no longer fits,
 * and only then applies the move, accept and back keys. Drawing reads the stored focus later.
 * Screens and the focused button are held through Ref handles, which are tested before use because
 * their targets may be gone.
 */
#include "platform/ui/menu_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <SDL.h>

#include "platform/object.h"
#include "platform/render/graphics.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"
#include "platform/world.h"

namespace eng {

namespace {
constexpr float kFrameThickness = 6;  // reference pixels
constexpr float kCrossWeight = 2;      // a button off to the side counts as this much farther
const Color kFrameColor{1.0f, 216.0f / 255, 74.0f / 255, 1.0f};

Vec2 centre(const PixelRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Parents come before their children and siblings in order, so the front of the list, which
// initial falls back on, is the first usable button in the tree. An inactive object ends the
// search of its whole branch.
void collectButtons(const Object& o, std::vector<Button*>& out) {
  if (!o.activeInHierarchy()) return;
  if (Button* b = o.get<Button>(); b && b->running() && b->interactable && b->focusable) out.push_back(b);
  for (auto& child : o.children()) collectButtons(*child, out);
}

Button* buttonAtPath(const MenuFocus& screen, const std::string& path) {
  if (path.empty()) return nullptr;
  Object* o = screen.object().find(path);
  return o ? o->get<Button>() : nullptr;
}
}  // namespace

void MenuFocus::onEnable() {
  if (Ui* ui = world().system<Ui>()) ui->focus().add(*this);
}

void MenuFocus::onDisable() {
  if (Ui* ui = world().system<Ui>()) ui->focus().remove(*this);
}

void FocusNavigator::add(MenuFocus& screen) {
  // Removing first keeps one entry per screen and moves a screen that starts again to the top.
  remove(screen);
  screens_.push_back(Ref<MenuFocus>(&screen));
}

void FocusNavigator::remove(MenuFocus& screen) {
  Ref<MenuFocus> ref(&screen);
  // Entries whose screen no longer exists are swept out on the same pass.
  std::erase_if(screens_, [&](const Ref<MenuFocus>& s) { return s == ref || !s; });
}

MenuFocus* FocusNavigator::top() const {
  for (auto it = screens_.rbegin(); it != screens_.rend(); ++it)
    if (MenuFocus* s = it->get(); s && s->running()) return s;
  return nullptr;
}

Button* FocusNavigator::focused() const { return top() ? focused_.get() : nullptr; }

std::vector<Button*> FocusNavigator::candidates(const Ui& ui, const MenuFocus& screen) const {
  std::vector<Button*> out;
  collectButtons(screen.object(), out);
  // What a gamepad hides (the touch pads) cannot be focused either.
  std::erase_if(out, [&](Button* b) { return b->hideWithGamepad && ui.world().input.gamepadInUse; });
  return out;
}

Button* FocusNavigator::initial(const MenuFocus& screen, const std::vector<Button*>& usable) const {
  Button* wanted = buttonAtPath(screen, screen.first);
  // The named button counts only if it is usable now; otherwise the first usable one stands in,
  // and with none the focus is empty.
  if (wanted && std::find(usable.begin(), usable.end(), wanted) != usable.end()) return wanted;
  return usable.empty() ? nullptr : usable.front();
}

Button* FocusNavigator::nearest(const Ui& ui, const Button& from, Vec2 direction,
                                const std::vector<Button*>& usable) const {
  Vec2 start = centre(ui.screenRectOf(from.object()));
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : usable) {
    if (b == &from) continue;
    Vec2 d = centre(ui.screenRectOf(b->object())) - start;
    float along = d.x * direction.x + d.y * direction.y;
    // The centre must lie more than one window pixel ahead, which rules out buttons behind and
    // those level with the start.
    if (along <= 1) continue;
    float across = std::fabs(d.x * direction.y - d.y * direction.x);
    // Moving right, a button 100 ahead and 40 to the side scores 100 + 2 * 40 = 180 and loses to
    // one 150 straight ahead. On a tie the earlier in the list wins.
    float score = along + kCrossWeight * across;
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  return best;
}

void FocusNavigator::input(Ui& ui, World& world) {
  MenuFocus* screen = top();
  if (!screen) {
    focused_ = {};
    focusedIn_ = {};
    return;
  }
  std::vector<Button*> usable = candidates(ui, *screen);
  Ref<MenuFocus> screenRef(screen);
  Button* now = focused_.get();
  if (focusedIn_ != screenRef) moved_ = false;
  // Until the player moves it, the focus follows the screen's first choice, which may
  // become usable a frame late (a screen sets up its buttons on its first frame).
  if (focusedIn_ != screenRef || !moved_ || !now || std::find(usable.begin(), usable.end(), now) == usable.end()) {
    now = initial(*screen, usable);
    focusedIn_ = screenRef;
  }
  Input& in = world.input;
  // Screen directions, y down.
  const std::pair<Key, Vec2> moves[] = {{Key::Up, {0, -1}}, {Key::Down, {0, 1}}, {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}};
  for (auto [key, direction] : moves)
    if (in.pressed(key) && now) {
      if (Button* next = nearest(ui, *now, direction, usable)) now = next;
      // Set even when no button lies that way, so from here on the focus stays put instead of
      // following the first choice.
      moved_ = true;
      in.consume(key);
    }
  // Stored before any click, so a handler that asks for the focused button gets the one being
  // clicked.
  focused_ = Ref<Button>(now);
  if (in.pressed(Key::Accept) && now) {
    for (Key k : {Key::Accept, Key::Space, Key::Enter, Key::E}) in.consume(k);
    now->pointerDown();
    now->pointerUp(true);
    return;
  }
  if (in.pressed(Key::Back)) {
    Button* back = buttonAtPath(*screen, screen->back);
    // Leaves before consuming anything, so without a usable back button the keys stay available to
    // other code this frame.
    if (!back || !back->running() || !back->interactable) return;
    for (Key k : {Key::Back, Key::Escape, Key::Space}) in.consume(k);
    back->pointerDown();
    back->pointerUp(true);
  }
}

void FocusNavigator::drawFrameIfFocused(Graphics& g, const World& world, const Object& o, const PixelRect& r,
                                        float scale) const {
  Button* b = focused();
  if (!b || &b->object() != &o || world.input.device == InputDevice::Touch) return;
  // Scales with the element but is at least 2 window pixels, to stay visible in small windows.
  float t = std::max(2.0f, kFrameThickness * scale);
  // Top and bottom bars take the corners and the side bars span just the height, so no two
  // overlap.
  const SDL_FRect sides[] = {{r.x - t, r.y - t, r.w + 2 * t, t},
                             {r.x - t, r.y + r.h, r.w + 2 * t, t},
                             {r.x - t, r.y, t, r.h},
                             {r.x + r.w, r.y, t, r.h}};
  g.fillRects(sides, 4, kFrameColor);
}

}  // namespace eng
