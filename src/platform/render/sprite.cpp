/*
 * Adds a Sprite to the World's Graphics while it is enabled, and looks its picture up there by
 * path. The picture found is cached until the path changes, and bounds works from its size. The
 * draw order number is taken once, so hiding and showing keeps the sprite's place.
 */
#include "platform/render/sprite.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/object.h"
#include "platform/render/graphics.h"
#include "platform/world.h"

namespace eng {

namespace {
Graphics& graphicsOf(World& w) {
  Graphics* g = w.system<Graphics>();
  if (!g) throw std::logic_error("a Sprite needs the Graphics subsystem (eng::installRender)");
  return *g;
}
}  // namespace

void Sprite::setPicture(const std::string& path) {
  if (path == picture.path) return;
  // The lookup comes before the assignment, so when it throws the old picture stays.
  if (!path.empty()) graphicsOf(world()).picture(path);  // a missing picture fails here, at the call
  picture.path = path;
}

std::string Sprite::pictureName() const { return picture.path.empty() ? std::string() : pictureNameOf(picture.path); }

const Picture* Sprite::loadedPicture() const {
  if (picture.path.empty()) return nullptr;
  // picture is a public field and can change without setPicture, so the path is compared at each
  // call.
  if (!cached || cachedPath != picture.path) {
    cached = &graphicsOf(world()).picture(picture.path);
    cachedPath = picture.path;
  }
  return cached;
}

bool Sprite::drawnMirrored() const { return object().worldMirrored() != flipX; }

Rect Sprite::bounds() const {
  const Object& o = object();
  const Picture* p = loadedPicture();
  if (!p) return {o.position().xy(), {0, 0}};
  float w = float(p->width) / Graphics::kPixelsPerUnit * animatedScale.x;
  float h = float(p->height) / Graphics::kPixelsPerUnit * animatedScale.y;
  // The picture's corners in the object's own axes (flipX mirrors about the object).
  float left = -pivot.x * w, bottom = -pivot.y * h;
  // With w = 2 and pivot.x = 0.25 the picture spans -0.5 to 1.5; flipped, it spans -1.5 to 0.5.
  if (flipX) left = -(1 - pivot.x) * w;
  Affine m = o.worldMatrix();
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (Vec2 corner : {Vec2{left, bottom}, Vec2{left + w, bottom}, Vec2{left, bottom + h}, Vec2{left + w, bottom + h}}) {
    // The offset is added before the matrix, so it turns and scales with the object. Under
    // rotation any corner can be the outermost, hence all four.
    Vec2 q = m.apply(corner + animatedOffset);
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  return {{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2}, {(hi.x - lo.x) / 2, (hi.y - lo.y) / 2}};
}

void Sprite::onEnable() {
  Graphics* g = world().system<Graphics>();
  if (!g) return;
  if (!order) order = g->nextDrawOrder();
  g->add(*this);
}

void Sprite::onDisable() {
  if (Graphics* g = world().system<Graphics>()) g->remove(*this);
}

}  // namespace eng
