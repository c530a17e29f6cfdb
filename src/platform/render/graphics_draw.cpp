// The drawing half of Graphics: the world pass through the main camera, and the screen
// draws (pictures, filled pictures, texts) in window pixels.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <SDL.h>

#include "platform/object.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/scaled_copies.h"
#include "platform/render/sprite.h"
#include "platform/render/world_frame.h"
#include "platform/render/world_text.h"

namespace eng {

namespace {
constexpr int kMaxTargetSide = 4096;  // a camera zoomed far out must not ask for a huge texture

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

SDL_Color sdlColor(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// Opaque pictures are copied without blending, unless faded.
SDL_BlendMode blendFor(const Picture& p, float alpha) {
  return p.opaque && alpha >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

// Angle of a point seen from the centre, from twelve o'clock clockwise, in [0, 2 pi).
float clockAngle(float x, float y) {
  float a = std::atan2(x, -y);
  return a < 0 ? a + 2 * kPi : a;
}

// Where a ray from the centre at a clock angle leaves a box of half size (hw, hh).
Vec2 boxEdgeAt(float angle, float hw, float hh) {
  float dx = std::sin(angle), dy = -std::cos(angle);
  float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f, std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
  return {dx * t, dy * t};
}

// The visible part of a filled picture as a polygon fan in unit box coordinates
// (0..1, y down); the first point is the fan's centre for radial fills.
std::vector<Vec2> fillPolygon(FillMethod method, float amount, bool fromEnd) {
  if (method == FillMethod::Horizontal) {
    float a = fromEnd ? 1 - amount : 0, b = fromEnd ? 1 : amount;
    return {{a, 0}, {b, 0}, {b, 1}, {a, 1}};
  }
  if (method == FillMethod::Vertical) {
    float top = fromEnd ? 0 : 1 - amount, bottom = fromEnd ? amount : 1;
    return {{0, top}, {1, top}, {1, bottom}, {0, bottom}};
  }
  float sweep = amount * 2 * kPi;
  std::vector<float> angles{0, sweep};
  for (Vec2 corner : {Vec2{0.5f, -0.5f}, Vec2{0.5f, 0.5f}, Vec2{-0.5f, 0.5f}, Vec2{-0.5f, -0.5f}}) {
    float a = clockAngle(corner.x, corner.y);
    if (a > 0 && a < sweep) angles.push_back(a);
  }
  std::sort(angles.begin(), angles.end());
  std::vector<Vec2> fan{{0.5f, 0.5f}};
  for (float a : angles) {
    Vec2 e = boxEdgeAt(a, 0.5f, 0.5f);
    fan.push_back({0.5f + (fromEnd ? -e.x : e.x), 0.5f + e.y});
  }
  return fan;
}
}  // namespace

// --- the world -----------------------------------------------------------------------

// SDL's software renderer scales smoothly in one pass only between surfaces of one pixel
// format; from any other it converts the whole frame into a new surface, scales that into
// another and copies it over, three passes and two allocations a frame. So its target takes
// the window's own format (the world is opaque: the format needs no alpha).
uint32_t Graphics::targetFormat() const {
  SDL_RendererInfo info{};
  if (window_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
    uint32_t format = SDL_GetWindowPixelFormat(window_);
    if (format != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(format) == 4) return format;
  }
  return SDL_PIXELFORMAT_RGBA8888;
}

SDL_Texture* Graphics::worldTarget(int w, int h) {
  if (!SDL_RenderTargetSupported(renderer_)) return nullptr;
  if (target_ && targetW_ == w && targetH_ == h) return target_;
  if (target_) {
    if (scaled_) scaled_->forget(target_);
    SDL_DestroyTexture(target_);
  }
  target_ = SDL_CreateTexture(renderer_, targetFormat(), SDL_TEXTUREACCESS_TARGET, w, h);
  ++targetVersion_;
  targetW_ = w;
  targetH_ = h;
  if (target_) {
    // Art pixels are already whole multiples in the target; the last scale to the window
    // is smooth, so no column of art pixels comes out wider than another.
    SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
    // The world is cleared to an opaque colour first, so it is copied to the window as is.
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    if (scaled_) scaled_->allowChanging(target_);
  }
  return target_;
}

void Graphics::drawWorld(const Camera& camera) {
  Rect view = camera.drawnViewRect();
  Color bg = camera.backgroundColor;
  WorldFrame frame = planWorldFrame(view, windowSize_.width, windowSize_.height, kPixelsPerUnit, kMaxTargetSide);
  SDL_Texture* t = worldTarget(frame.targetWidth, frame.targetHeight);
  // The target with its margin covers the window (unless a huge view was cut to the
  // largest texture), and then the window needs no clearing: one full-frame pass fewer.
  bool covers = t && frame.destX <= 0 && frame.destY <= 0 && frame.destX + frame.destWidth >= float(windowSize_.width) &&
                frame.destY + frame.destHeight >= float(windowSize_.height);
  if (!covers) list_.clear({0, 0, 0, 255});
  SDL_Color background{channel(bg.r), channel(bg.g), channel(bg.b), 255};
  if (t) {
    list_.target(t, targetVersion_);
    list_.clear(background);
    drawSprites(frame.scale, frame.topLeft, {float(frame.targetWidth), float(frame.targetHeight)});
    list_.target(nullptr, 0);
    list_.copy(t, targetVersion_, nullptr, {frame.destX, frame.destY, frame.destWidth, frame.destHeight},
               {255, 255, 255, 255}, SDL_BLENDMODE_NONE);
  } else {
    // No render targets on this renderer: draw the sprites straight at window scale.
    list_.clear(background);
    drawSprites(float(windowSize_.height) / (view.extents.y * 2), {view.left(), view.top()},
                {float(windowSize_.width), float(windowSize_.height)});
  }
  drawWorldTexts(camera);
}

void Graphics::fillRects(const SDL_FRect* rects, int count, Color color) {
  if (renderer_) list_.fillRects(rects, count, sdlColor(color), SDL_BLENDMODE_BLEND);
}

void Graphics::copyPart(const Picture& picture, const SDL_Rect& src, const SDL_FRect& dest, Color tint) {
  if (renderer_ && picture.texture)
    list_.copy(picture.texture, 0, &src, dest, sdlColor(tint), blendFor(picture, tint.a));
}

void Graphics::drawSprites(float scale, Vec2 viewTopLeft, Vec2 limit) {
  std::vector<WorldDrawable*> others = drawables_;
  std::sort(others.begin(), others.end(), [](const WorldDrawable* a, const WorldDrawable* b) {
    if (a->drawingSortingOrder() != b->drawingSortingOrder()) return a->drawingSortingOrder() < b->drawingSortingOrder();
    return a->drawingFirstShown() < b->drawingFirstShown();
  });
  size_t next = 0;
  auto drawOthersUpTo = [&](int order, uint64_t shown) {
    for (; next < others.size(); ++next) {
      const WorldDrawable* d = others[next];
      int o = d->drawingSortingOrder();
      if (o > order || (o == order && d->drawingFirstShown() > shown)) break;
      d->drawInWorld(*this, scale, viewTopLeft, limit);
    }
  };
  for (const Sprite* s : spriteDrawList()) {
    drawOthersUpTo(s->sortingOrder, s->drawOrder());
    const Picture* p = s->loadedPicture();
    if (!p || !p->texture || s->color.a <= 0) continue;
    const Object& o = s->object();
    Vec3 lossy = o.lossyScale();
    Vec2 size{float(p->width) / kPixelsPerUnit * std::fabs(lossy.x) * s->animationScale().x * scale,
              float(p->height) / kPixelsPerUnit * std::fabs(lossy.y) * s->animationScale().y * scale};
    bool mirrored = s->drawnMirrored();
    Vec2 pos = o.drawPosition() + o.worldMatrix().applyVector(s->animationOffset());
    float cx = (pos.x - viewTopLeft.x) * scale, cy = (viewTopLeft.y - pos.y) * scale;
    float reach = size.x + size.y;  // covers any rotation about any pivot
    if (cx + reach < 0 || cy + reach < 0 || cx - reach > limit.x || cy - reach > limit.y) continue;
    SDL_FPoint pivot{(mirrored ? 1 - s->pivot.x : s->pivot.x) * size.x, (1 - s->pivot.y) * size.y};
    // On whole target pixels, so a picture's art pixels fall on the target's grid.
    SDL_FRect dest{std::round(cx - pivot.x), std::round(cy - pivot.y), size.x, size.y};
    list_.copy(p->texture, 0, nullptr, dest, sdlColor(s->color), blendFor(*p, s->color.a), -o.worldAngle(), &pivot,
               mirrored);
  }
  drawOthersUpTo(std::numeric_limits<int>::max(), std::numeric_limits<uint64_t>::max());
}

void Graphics::drawWorldTexts(const Camera& camera) {
  for (WorldText* t : textDrawList()) {
    if (t->text.empty() || t->color.a <= 0) continue;
    TextStyle style = t->styleFor(camera);
    if (!fonts_.update(t->label(), t->text, style, renderer_)) continue;
    Vec2 sz = t->label().size();
    Vec2 at = t->blockTopLeft(camera, sz);
    list_.copy(Fonts::texture(t->label()), t->label().version(), nullptr, {at.x, at.y, sz.x, sz.y},
               sdlColor(style.color), SDL_BLENDMODE_BLEND);
  }
}

// --- screen draws --------------------------------------------------------------------

void Graphics::drawPicture(const Picture& picture, PixelRect dest, const PictureDraw& how) {
  float fill = std::clamp(how.fillAmount, 0.0f, 1.0f);
  screenDraws_.push_back({picture.path, false, dest, how.tint, fill});
  if (!renderer_ || !picture.texture || fill <= 0 || how.tint.a <= 0 || dest.w <= 0 || dest.h <= 0) return;
  if (fill < 1) {
    drawFilled(picture.texture, dest, how);
    return;
  }
  list_.copy(picture.texture, 0, nullptr, {dest.x, dest.y, dest.w, dest.h}, sdlColor(how.tint),
             blendFor(picture, how.tint.a), -how.angle, nullptr, how.flipX);
}

void Graphics::drawFilled(SDL_Texture* tex, PixelRect dest, const PictureDraw& how) {
  std::vector<Vec2> poly = fillPolygon(how.fill, std::clamp(how.fillAmount, 0.0f, 1.0f), how.fillFromEnd);
  float rad = -how.angle * kDegToRad, cs = std::cos(rad), sn = std::sin(rad);
  Vec2 c{dest.x + dest.w / 2, dest.y + dest.h / 2};
  SDL_Color col = sdlColor(how.tint);
  std::vector<SDL_Vertex> v;
  for (Vec2 u : poly) {
    float x = dest.x + u.x * dest.w - c.x, y = dest.y + u.y * dest.h - c.y;
    SDL_FPoint at{c.x + x * cs - y * sn, c.y + x * sn + y * cs};
    v.push_back({at, col, {how.flipX ? 1 - u.x : u.x, u.y}});
  }
  // A quad is a fan around its first corner; a radial fill fans around the centre.
  std::vector<int> indices;
  for (size_t i = 1; i + 1 < v.size(); ++i) {
    indices.push_back(0);
    indices.push_back(static_cast<int>(i));
    indices.push_back(static_cast<int>(i + 1));
  }
  list_.geometry(tex, 0, v, indices, SDL_BLENDMODE_BLEND);
}

void Graphics::drawText(TextLabel& label, std::string_view text, const TextStyle& style, PixelRect box) {
  screenDraws_.push_back({std::string(text), true, box, style.color, 1});
  if (!renderer_ || !fonts_.update(label, text, style, renderer_) || style.color.a <= 0) return;
  Vec2 sz = label.size();
  float x = style.align == TextAlign::Left    ? box.x
            : style.align == TextAlign::Right ? box.x + box.w - sz.x
                                              : box.x + (box.w - sz.x) / 2;
  float y = style.verticalAlign == TextVerticalAlign::Top      ? box.y
            : style.verticalAlign == TextVerticalAlign::Bottom ? box.y + box.h - sz.y
                                                               : box.y + (box.h - sz.y) / 2;
  SDL_FRect dest{x, y, sz.x, sz.y};
  SDL_Texture* tex = Fonts::texture(label);
  if (style.outline > 0) {
    // The rim: the same letters in the outline colour, shifted round the eight ways.
    Color rim = style.outlineColor;
    rim.a *= style.color.a;
    float o = style.outline;
    for (Vec2 d : {Vec2{-o, 0}, Vec2{o, 0}, Vec2{0, -o}, Vec2{0, o}, Vec2{-o, -o}, Vec2{o, -o}, Vec2{-o, o}, Vec2{o, o}})
      list_.copy(tex, label.version(), nullptr, {dest.x + d.x, dest.y + d.y, dest.w, dest.h}, sdlColor(rim),
                 SDL_BLENDMODE_BLEND);
  }
  list_.copy(tex, label.version(), nullptr, dest, sdlColor(style.color), SDL_BLENDMODE_BLEND);
}

}  // namespace eng
