// Screen layout: canvases and the rectangles of their elements.
//
// A Canvas is the root of a screen UI tree. Its elements are laid out in reference pixels
// (y up, origin at the bottom left of the screen) on a reference resolution that is scaled
// to the window ("scale with screen size"): with the default match the scale follows the
// window's height, so a wider window shows more reference pixels across and controls keep
// their size relative to the screen height.
//
// An element's rectangle (UiRect) follows the familiar anchor model: anchorMin / anchorMax
// pick two points of the parent's rectangle (0..1 of its width and height); the element's
// size is the anchors' span plus sizeDelta; its pivot (0..1 of its own size) sits at
// anchoredPosition from the anchors' reference point. Anchoring both to (1, 0) keeps an
// element at the bottom-right corner on any aspect ratio; anchoring 0..1 stretches it.
//
// The object's transform counts too, so code can move and scale screen elements: the local
// position adds to anchoredPosition (reference pixels), the local scale scales the element
// and its children about its pivot, and a turn of 180 degrees about y mirrors it. Screen
// elements do not rotate otherwise. An animation's offset and scale on the element's image
// count the same way. An object under a canvas without a UiRect fills its parent's
// rectangle.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace eng {

// A rectangle by its corners in a y-up space.
struct UiBox {
  Vec2 min;
  Vec2 max;
  constexpr Vec2 size() const { return max - min; }
  constexpr Vec2 at(Vec2 fraction) const {
    return {min.x + (max.x - min.x) * fraction.x, min.y + (max.y - min.y) * fraction.y};
  }
  constexpr bool operator==(const UiBox&) const = default;
};

// Scale then offset; enough for screen elements, which only move, scale and mirror.
struct UiXform {
  Vec2 scale{1, 1};
  Vec2 offset;
  constexpr Vec2 apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
  // The box's image, corners sorted again (a mirrored box stays a proper box).
  UiBox apply(const UiBox& b) const;
  // This after `inner`: apply(inner.apply(p)).
  constexpr UiXform after(const UiXform& inner) const {
    return {{scale.x * inner.scale.x, scale.y * inner.scale.y}, apply(inner.offset)};
  }
};

// Where one element is: its box in its own frame and the frame's mapping to canvas space.
// Children lay out inside `box` and map through `toCanvas`.
struct UiPlacement {
  UiBox box;
  UiXform toCanvas;
  UiBox canvasBox() const { return toCanvas.apply(box); }
  bool mirrored() const { return toCanvas.scale.x < 0; }
};

class Canvas final : public Component {
 public:
  Vec2 referenceResolution{1920, 1080};
  // 0 scales with the window's width, 1 with its height; between, a geometric blend.
  float matchWidthOrHeight = 1;
  // Scales so that the whole reference resolution fits in the window, whichever side is
  // the shorter for the aspect ratio (matchWidthOrHeight is then not used): a layout made
  // for 16:9 stays whole on a 4:3 or square screen, which shows more reference pixels up
  // and down instead of cutting the sides off, and on a 21:9 screen as with the height.
  bool expand = false;
  // Canvases draw in this order (higher on top) and the top one gets touches first.
  int sortOrder = 0;

  // Window pixels per reference pixel for a window of that size.
  float scaleFor(Vec2 window) const;
  // The canvas's own rectangle in reference pixels: the whole window.
  UiBox boxFor(Vec2 window) const;

  template <class C>
  static void describe(ClassInfo<C>& c) {
    c.field("referenceResolution", &C::referenceResolution, "reference pixels the layout is made for");
    c.field("matchWidthOrHeight", &C::matchWidthOrHeight, "0: scale with the width, 1: with the height");
    c.field("expand", &C::expand, "true: the whole reference resolution fits in the window on any aspect ratio");
    c.field("sortOrder", &C::sortOrder, "higher canvases draw on top and get touches first");
  }

 protected:
  void onEnable() override;
  void onDisable() override;
};

class UiRect final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  // The element's box inside its parent's box, before its object's transform.
  UiBox layoutIn(const UiBox& parent) const;

  template <class C>
  static void describe(ClassInfo<C>& c) {
    c.field("anchorMin", &C::anchorMin, "lower-left anchor, 0..1 of the parent's rectangle");
    c.field("anchorMax", &C::anchorMax, "upper-right anchor, 0..1 of the parent's rectangle");
    c.field("pivot", &C::pivot, "0..1 of the element's own size");
    c.field("anchoredPosition", &C::anchoredPosition, "reference pixels from the anchors to the pivot");
    c.field("size", &C::sizeDelta, "reference pixels added to the anchors' span (the size when they meet)");
  }
};

// The nearest canvas at or above the object, or nullptr when it is not on a screen.
Canvas* canvasOf(const Object& o);
// The placement of an object's element inside the placement of its parent element.
UiPlacement placeChild(const UiPlacement& parent, const Object& child);
// The placement of an object on its canvas, walking down from the canvas (whose own box
// is `canvasBox`). The object must be at or below `canvas`.
UiPlacement placeOnCanvas(const Object& canvas, const UiBox& canvasBox, const Object& o);

}  // namespace eng
