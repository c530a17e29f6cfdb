/*
 * Turns a world text's settings into window-pixel style and position for a camera, and lists the
 * component with Graphics while it is enabled.
 */
#include "platform/render/world_text.h"

#include <cmath>

#include "platform/object.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/world.h"

namespace eng {

TextStyle WorldText::styleFor(const Camera& camera) const {
  Graphics* g = world().system<Graphics>();
  float windowHeight = g ? float(g->windowSize().height) : float(world().options().screenHeight);
  // A 720-pixel window over a view 9 units high gives 80, so size 0.5 at scale 1 becomes 40
  // pixels.
  float pixelsPerUnit = windowHeight / camera.viewHeight();
  // A mirrored parent can make this scale negative; the sign must not reach the font size.
  float scale = std::fabs(object().lossyScale().y);
  TextStyle s;
  s.pixelSize = size * scale * pixelsPerUnit;
  s.color = color;
  s.bold = bold;
  s.align = alignment;
  // A wrapWidth of 0 stays 0 here, keeping its meaning of no wrapping.
  s.wrapWidth = wrapWidth * scale * pixelsPerUnit;
  return s;
}

Vec2 WorldText::anchorOnScreen(const Camera& camera) const { return camera.worldToDrawnScreen(object().drawPosition()); }

Vec2 WorldText::blockTopLeft(const Camera& camera, Vec2 size) const {
  Vec2 anchor = anchorOnScreen(camera);
  // `size` is the block's pixels and hides the font size member.
  float x = alignment == TextAlign::Left ? anchor.x : alignment == TextAlign::Right ? anchor.x - size.x : anchor.x - size.x / 2;
  float y = verticalAlignment == TextVerticalAlign::Top      ? anchor.y
            : verticalAlignment == TextVerticalAlign::Bottom ? anchor.y - size.y
                                                             : anchor.y - size.y / 2;
  return {x, y};
}

void WorldText::onEnable() {
  Graphics* g = world().system<Graphics>();
  if (!g) return;
  // Taken once, so a text disabled and enabled again keeps its number.
  if (!order) order = g->nextDrawOrder();
  g->add(*this);
}

void WorldText::onDisable() {
  if (Graphics* g = world().system<Graphics>()) g->remove(*this);
}

}  // namespace eng
