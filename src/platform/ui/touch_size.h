// Touch controls sized for fingers: a group of on-screen buttons grows (about its pivot,
// children with it) until it is `millimetres` tall on the screen, when the screen's
// density is known (SDL reports it for the window's display). A small phone then gets
// larger controls for its height than a monitor does; where the density is unknown, or
// the layout's own size is already larger, the layout's size stays. The growth is capped
// by a share of the window's height and width, so the two pads of a narrow screen never
// meet. The element's anchors must meet (a fixed size, not stretched).
#pragma once

#include "platform/component.h"
#include "platform/registry.h"

namespace eng {

class TouchSize final : public Component {
 public:
  float millimetres = 16;
  float maxHeightShare = 0.3f;  // of the window's height
  float maxWidthShare = 0.45f;  // of the window's width

  // The scale that gives a group of `size` reference pixels (at `canvasScale` window
  // pixels each) its finger size on a window of `window` pixels at `dpi` dots per inch.
  float scaleFor(Vec2 size, float canvasScale, Vec2 window, float dpi) const;

  template <class C>
  static void describe(ClassInfo<C>& c) {
    c.field("millimetres", &C::millimetres, "height on the screen when its density is known");
    c.field("maxHeightShare", &C::maxHeightShare, "at most this share of the window's height");
    c.field("maxWidthShare", &C::maxWidthShare, "at most this share of the window's width");
  }

 protected:
  void onFrame() override;
};

}  // namespace eng
