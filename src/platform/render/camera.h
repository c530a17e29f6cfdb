// The orthographic camera: it sees orthographicSize * 2 world units high, centred on its
// object's position; the width follows the window's aspect ratio (a wider screen shows
// more of the level, never a letterbox). The main camera is the first running Camera.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace eng {

class Camera final : public Component {
 public:
  float orthographicSize = 5;  // half the view's height, world units
  Color backgroundColor{0, 0, 0, 1};

  // The first running Camera of the world, or nullptr.
  static Camera* main(World& world);

  float viewHeight() const { return orthographicSize * 2; }
  float viewWidth() const;
  // The view rectangle in world units, centred on the camera.
  Rect viewRect() const;
  Vec2 center() const;
  // Window pixels (origin top left, y down, as pointer events) to world units and back.
  Vec2 screenToWorld(Vec2 windowPixel) const;
  Vec2 worldToScreen(Vec2 world) const;
  // The view as drawn this frame: centred on the object's drawPosition(), which differs
  // from its position only while something sets the camera object's drawOffset (to move
  // it with the interpolated drawing of a body it follows). Game rules use viewRect().
  Rect drawnViewRect() const;
  Vec2 worldToDrawnScreen(Vec2 world) const;

  template <class C>
  static void describe(ClassInfo<C>& c) {
    c.field("orthographicSize", &C::orthographicSize, "half the view's height in world units");
    c.field("backgroundColor", &C::backgroundColor, "colour behind everything");
  }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  Vec2 toScreen(Vec2 world, const Rect& view) const;
};

}  // namespace eng
