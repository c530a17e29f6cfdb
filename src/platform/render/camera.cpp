/*
 * Turns the camera object's position and orthographicSize into a view rectangle and maps points
 * between it and window pixels. Running cameras register with Graphics when the world has it;
 * otherwise the screen size comes from the world's options and the main camera from a walk over
 * the objects.
 */
#include "platform/render/camera.h"

#include "platform/object.h"
#include "platform/render/graphics.h"
#include "platform/world.h"

namespace eng {

namespace {
PixelSize screenOf(World& w) {
  if (Graphics* g = w.system<Graphics>()) return g->windowSize();
  return {w.options().screenWidth, w.options().screenHeight};
}
}  // namespace

Camera* Camera::main(World& world) {
  if (Graphics* g = world.system<Graphics>()) return g->mainCamera();
  // Without Graphics (logic-only runs) the cameras are found by walking the scene.
  Camera* found = nullptr;
  world.forEachObject([&](Object& o) {
    // The walk goes on after a match, so later objects are passed over to keep the first.
    if (found) return;
    if (auto* c = o.get<Camera>(); c && c->running()) found = c;
  });
  return found;
}

float Camera::viewWidth() const {
  PixelSize s = screenOf(world());
  // With orthographicSize 5, a 1920 by 1080 window sees about 17.8 units across. Height 0 gives a
  // square view instead of a division by zero.
  return s.height > 0 ? viewHeight() * float(s.width) / float(s.height) : viewHeight();
}

Vec2 Camera::center() const { return object().position().xy(); }

Rect Camera::viewRect() const { return {center(), {viewWidth() / 2, orthographicSize}}; }

Vec2 Camera::screenToWorld(Vec2 windowPixel) const {
  PixelSize s = screenOf(world());
  Rect v = viewRect();
  // Window y grows downwards and world y upwards, hence the subtraction from the top edge.
  return {v.left() + windowPixel.x / float(s.width) * v.extents.x * 2,
          v.top() - windowPixel.y / float(s.height) * v.extents.y * 2};
}

Rect Camera::drawnViewRect() const { return {object().drawPosition(), viewRect().extents}; }

Vec2 Camera::worldToScreen(Vec2 w) const { return toScreen(w, viewRect()); }

Vec2 Camera::worldToDrawnScreen(Vec2 w) const { return toScreen(w, drawnViewRect()); }

Vec2 Camera::toScreen(Vec2 w, const Rect& v) const {
  PixelSize s = screenOf(world());
  return {(w.x - v.left()) / (v.extents.x * 2) * float(s.width), (v.top() - w.y) / (v.extents.y * 2) * float(s.height)};
}

void Camera::onEnable() {
  if (Graphics* g = world().system<Graphics>()) g->add(*this);
}

void Camera::onDisable() {
  if (Graphics* g = world().system<Graphics>()) g->remove(*this);
}

}  // namespace eng
