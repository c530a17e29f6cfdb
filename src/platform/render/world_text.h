// A text placed in the world (pop-up numbers, story texts): it moves with its object and
// the camera, but is drawn at window resolution above the world's pictures so it stays
// sharp. Anchored at its object's position: centred on it, or starting (left) or ending
// (right) there, and the block's middle, top or bottom at the object's height; a text
// anchored by its top grows downwards as lines are added. It is drawn upright (rotation
// and mirroring do not turn it, so a text under a mirrored parent stays readable); the
// object's y scale scales it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/render/text.h"

namespace eng {

class Camera;

class WorldText final : public Component {
 public:
  std::string text;
  Color color;
  float size = 0.5f;      // the font's size (em) in world units
  TextAlign alignment = TextAlign::Center;
  TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
  int sortingOrder = 0;   // among world texts
  bool bold = false;
  float wrapWidth = 0;    // world units; 0: lines break only at line breaks

  // The style for a camera: the size in window pixels follows the window's height.
  TextStyle styleFor(const Camera& camera) const;
  // Where the text block goes in window pixels for a camera.
  Vec2 anchorOnScreen(const Camera& camera) const;
  // The top-left corner in window pixels of a block of `size` pixels drawn for a camera.
  Vec2 blockTopLeft(const Camera& camera, Vec2 size) const;
  TextLabel& label() { return label_; }
  uint64_t drawOrder() const { return order; }

  template <class C>
  static void describe(ClassInfo<C>& c) {
    c.field("text", &C::text);
    c.field("color", &C::color);
    c.field("size", &C::size, "font size in world units");
    c.field("alignment", &C::alignment, "left, center or right of the object's position");
    c.field("verticalAlignment", &C::verticalAlignment, "top, middle or bottom of the block at the object's height");
    c.field("sortingOrder", &C::sortingOrder, "drawing order among world texts");
    c.field("bold", &C::bold);
    c.field("wrapWidth", &C::wrapWidth, "line width in world units; 0: only at line breaks");
  }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  TextLabel label_;
  uint64_t order = 0;
};

}  // namespace eng
