// The screen UI: canvases of images, labels and buttons laid out on a reference resolution
// (layout.h), drawn over the world, with pointer and touch input routed to the buttons.
//
// Input (frame phase 1): each pointer event of the frame (mouse and touches, window
// pixels) goes to the topmost element under it that catches touches: an image with
// catchesTouches (also a clear one, such as a faded-out fader) or a label with it. That
// element takes the touch even when it has no button, so what lies beneath gets nothing;
// a touch that hits no such element reaches nothing. The touch then goes to the nearest
// button at or above the element. Button handlers run here, in the order of the events.
//
// Drawing (frame phase 7) goes through the world's Graphics, in window pixels: canvases by
// sortOrder (then in the order they appeared), each in hierarchy order, later siblings on
// top. Without Graphics (a bare headless world) the UI lays out and takes input, and
// draws nothing.
//
// Install after Graphics, so the UI draws over the world:
//   eng::installRender(world);
//   world.addSystem(std::make_unique<eng::Ui>(world));
// and register the components with registerUiComponents(registry).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/handle.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/render/graphics.h"
#include "platform/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout.h"
#include "platform/ui/menu_focus.h"

namespace eng {

class Registry;

// Registers "Canvas", "UiRect", "Image", "Label" and "Button".
void registerUiComponents(Registry& registry);

class Ui : public Subsystem {
 public:
  explicit Ui(World& world);
  ~Ui() override;

  void input(World& w) override;
  void draw(World& w) override;

  // --- where things are, in window pixels (origin top left, y down)
  Vec2 windowSize() const;
  // Dots per inch of the screen, as SDL reports it for the window's display; 0 when
  // unknown (headless, unless a test sets one).
  float screenDpi() const;
  void setScreenDpi(float dpi) { dpiOverride_ = dpi; }
  // The element's rectangle on the window; throws when the object is on no canvas.
  PixelRect screenRectOf(const Object& o) const;
  Vec2 centerOf(const Object& o) const;
  // The object whose element would take a touch at that point, or nullptr.
  Object* hitTest(Vec2 windowPoint) const;
  // The button a touch at that point would reach (interactable or not), or nullptr.
  Button* buttonAt(Vec2 windowPoint) const;

  // --- input as a player gives it, through world.input: the events go through hit
  // testing like any other touch. A click presses at the element's centre now (the next
  // frame's input) and lets go in the frame after.
  void click(Object& o);
  void press(Object& o);
  void release(Object& o);

  // --- menus by keys and gamepad
  FocusNavigator& focus() { return focus_; }
  const World& world() const { return world_; }

  // --- used by Canvas
  void addCanvas(Canvas& c);
  void removeCanvas(Canvas& c);

 private:
  struct Element {
    Object* object;
    PixelRect window;
    bool mirrored;
    float scale;        // window pixels per reference pixel
    Button* tintedBy;   // the button on the element's own object, if any
  };
  struct Press {
    int64_t pointer;
    Ref<Button> button;
  };
  struct CanvasEntry {
    Ref<Canvas> canvas;
    uint64_t order;
  };
  struct DeferredRelease {
    PointerEvent event;
    uint64_t frame;  // fed once the frame after this one has read its input
  };

  // What a laid-out element depends on beyond the scene's shape: kept with the element
  // list, and compared each time the list is asked for.
  struct LayoutInputs {
    const Object* object;
    Vec3 position, rotation, scale;
    const UiRect* rect;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    const Image* image;
    Vec2 animatedOffset, animatedScale;
    bool operator==(const LayoutInputs&) const = default;
  };
  static LayoutInputs inputsOf(const Object& o, const UiRect* rect, const Image* image);
  struct Layout {
    bool valid = false;
    uint64_t structure = 0;
    Vec2 window;
    bool gamepad = false;
    std::vector<std::pair<const Canvas*, int>> canvases;  // with their sortOrder
    std::vector<LayoutInputs> inputs;
    std::vector<Element> elements;
  };

  Graphics* graphics() const;
  std::vector<Canvas*> sortedCanvases() const;
  // Every shown element in drawing order (topmost last); laid out again only when the
  // scene's shape, the window, the gamepad state or an element's placement changed.
  const std::vector<Element>& collect() const;
  bool layoutHolds() const;
  void collectTree(const Object& o, const UiPlacement& at, float scale, Layout& out) const;
  PixelRect toWindow(const UiBox& canvasBox, float scale) const;
  bool hiddenByGamepad(const Object& o) const;
  Button* buttonFor(Object& hit) const;
  void pointerDown(const PointerEvent& e);
  void pointerUp(const PointerEvent& e);
  void endLostHolds();
  void feedDeferredReleases();
  void drawElement(Graphics& g, const Element& e);
  void drawImage(Graphics& g, const Element& e, const Image& image, Color tint);
  int64_t newVirtualPointer() { return kFirstVirtualPointer + nextVirtualPointer_++; }

  // Pointer ids for injected input, far from SDL's finger ids and the mouse (-1).
  static constexpr int64_t kFirstVirtualPointer = int64_t{1} << 48;

  World& world_;
  mutable Graphics* graphics_ = nullptr;
  mutable Layout layout_;
  std::vector<CanvasEntry> canvases_;
  uint64_t canvasOrder_ = 0;
  std::vector<Press> presses_;
  std::vector<DeferredRelease> deferred_;
  std::vector<std::pair<Ref<Object>, int64_t>> heldByScript_;
  int64_t nextVirtualPointer_ = 0;
  float dpiOverride_ = 0;
  FocusNavigator focus_;
};

}  // namespace eng
