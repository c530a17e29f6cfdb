#include "platform/render/scaled_copies.h"

#include <functional>

namespace eng {

namespace {
constexpr int kAskedBeforeKept = 3;
constexpr uint64_t kFramesKeptUnused = 300;  // five seconds at 60 frames a second
constexpr uint64_t kSweepEvery = 60;
constexpr int64_t kBudgetPixels = int64_t(8) << 20;  // 32 MB of four-byte pixels

// The format with the same colour channels and an alpha channel, for pictures with clear
// pixels (the window's own format usually has none).
uint32_t withAlpha(uint32_t format) {
  int bpp = 0;
  Uint32 r = 0, g = 0, b = 0, a = 0;
  if (SDL_BYTESPERPIXEL(format) != 4 || !SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a))
    return SDL_PIXELFORMAT_ARGB8888;
  if (a) return format;
  uint32_t alpha = SDL_MasksToPixelFormatEnum(32, r, g, b, ~(r | g | b));
  return alpha == SDL_PIXELFORMAT_UNKNOWN ? uint32_t(SDL_PIXELFORMAT_ARGB8888) : alpha;
}
}  // namespace

size_t ScaledCopies::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.picture);
  for (int v : {k.src.x, k.src.y, k.src.w, k.src.h, k.w, k.h}) h = h * 1000003u ^ std::hash<int>()(v);
  return h;
}

ScaledCopies::ScaledCopies(SDL_Renderer* renderer, uint32_t format)
    : renderer_(renderer), opaqueFormat_(SDL_BYTESPERPIXEL(format) == 4 ? format : uint32_t(SDL_PIXELFORMAT_ARGB8888)),
      clearFormat_(withAlpha(format)) {}

ScaledCopies::~ScaledCopies() {
  for (auto& [key, copy] : copies_)
    if (copy.texture) SDL_DestroyTexture(copy.texture);
}

void ScaledCopies::allow(SDL_Texture* picture, bool sharpEdged, bool opaque) {
  allowed_[picture] = {sharpEdged, opaque};
}

void ScaledCopies::allowChanging(SDL_Texture* target) { allowed_[target] = {false, false}; }

void ScaledCopies::changed(SDL_Texture* target) {
  for (auto& [key, copy] : copies_)
    if (key.picture == target) copy.stale = true;
}

void ScaledCopies::forget(SDL_Texture* texture) {
  allowed_.erase(texture);
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (it->first.picture != texture) {
      ++it;
      continue;
    }
    release(it->first, it->second);
    it = copies_.erase(it);
  }
}

SDL_Texture* ScaledCopies::find(SDL_Texture* picture, const SDL_Rect* src, int w, int h, bool clipped,
                                SDL_Texture* drawingOn) {
  auto allowed = allowed_.find(picture);
  if (allowed == allowed_.end() || (!clipped && !allowed->second.sharpEdged) || w <= 0 || h <= 0) return nullptr;
  const Kind kind = allowed->second;
  SDL_Rect whole{0, 0, 0, 0};
  if (!src) {
    SDL_QueryTexture(picture, nullptr, nullptr, &whole.w, &whole.h);
    src = &whole;
  }
  Copy& copy = copies_[Key{picture, *src, w, h}];
  copy.lastFrame = frame_;
  if (copy.texture) {
    if (copy.stale) drawScaled(picture, *src, copy.texture, drawingOn);
    copy.stale = false;
    return copy.texture;
  }
  // A copy past an edge costs SDL a scaled picture of its own every time, so it is kept at
  // once (a target's then needs no new memory every frame); one inside when asked again.
  if ((!clipped && ++copy.asked < kAskedBeforeKept) || pixels_ + int64_t(w) * h > kBudgetPixels) return nullptr;
  uint32_t format = kind.opaque ? opaqueFormat_ : clearFormat_;
  if (!kind.sharpEdged) SDL_QueryTexture(picture, &format, nullptr, nullptr, nullptr);
  copy.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!copy.texture) return nullptr;
  pixels_ += int64_t(w) * h;
  drawScaled(picture, *src, copy.texture, drawingOn);
  return copy.texture;
}

// The picture copied as it is (no blending, no tint) at the size, scaled as it would be
// (nearest for pictures, smooth for the world's target), as SDL scales it when it copies it
// there itself. A sharp-edged picture's copy takes the format SDL copies fastest onto the
// window's (its channel order; no alpha when opaque); any other keeps its own format, as
// SDL's own scaled copy of it would.
void ScaledCopies::drawScaled(SDL_Texture* picture, const SDL_Rect& src, SDL_Texture* into, SDL_Texture* drawingOn) {
  int w = 0, h = 0;
  SDL_QueryTexture(into, nullptr, nullptr, &w, &h);
  SDL_SetRenderTarget(renderer_, into);
  SDL_SetTextureColorMod(picture, 255, 255, 255);
  SDL_SetTextureAlphaMod(picture, 255);
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
  SDL_Rect dest{0, 0, w, h};
  SDL_RenderCopy(renderer_, picture, &src, &dest);
  SDL_SetRenderTarget(renderer_, drawingOn);
}

void ScaledCopies::release(const Key& key, Copy& copy) {
  if (!copy.texture) return;
  SDL_DestroyTexture(copy.texture);
  copy.texture = nullptr;
  pixels_ -= int64_t(key.w) * key.h;
}

size_t ScaledCopies::kept() const {
  size_t n = 0;
  for (const auto& [key, copy] : copies_) n += copy.texture != nullptr;
  return n;
}

void ScaledCopies::endFrame() {
  if (++frame_ % kSweepEvery != 0) return;
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (frame_ - it->second.lastFrame <= kFramesKeptUnused) {
      ++it;
      continue;
    }
    release(it->first, it->second);
    it = copies_.erase(it);
  }
}

}  // namespace eng
