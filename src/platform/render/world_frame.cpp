#include "platform/render/world_frame.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr int kMarginArtPixels = 1;
}

Vec2 WorldFrame::drawnAt(Vec2 world) const {
  Vec2 t = toTarget(world);
  return targetToWindow({std::round(t.x), std::round(t.y)});
}

WorldFrame planWorldFrame(const Rect& view, int windowWidth, int windowHeight, float pixelsPerUnit, int maxSide) {
  WorldFrame f;
  float viewW = view.extents.x * 2, viewH = view.extents.y * 2;
  if (viewW <= 0 || viewH <= 0 || windowWidth <= 0 || windowHeight <= 0) return f;
  // The view's corner and size in art pixels; the target starts on the art pixel at or
  // before the corner, less the margin, and reaches past the far side by the margin.
  float left = view.left() * pixelsPerUnit, top = view.top() * pixelsPerUnit;
  float firstColumn = std::floor(left) - kMarginArtPixels, firstRow = std::ceil(top) + kMarginArtPixels;
  int artW = int(std::ceil(left + viewW * pixelsPerUnit) + kMarginArtPixels - firstColumn);
  int artH = int(firstRow - (std::floor(top - viewH * pixelsPerUnit) - kMarginArtPixels));
  artW = std::clamp(artW, 1, maxSide);
  artH = std::clamp(artH, 1, maxSide);
  int fits = int(std::floor(float(windowHeight) / (viewH * pixelsPerUnit)));
  int limit = std::max(1, std::min(maxSide / artW, maxSide / artH));
  f.multiple = std::clamp(fits, 1, limit);
  f.targetWidth = artW * f.multiple;
  f.targetHeight = artH * f.multiple;
  f.topLeft = {firstColumn / pixelsPerUnit, firstRow / pixelsPerUnit};
  f.scale = pixelsPerUnit * float(f.multiple);
  // Window pixels per world unit: the view's height fills the window's.
  float k = float(windowHeight) / viewH;
  f.destX = (f.topLeft.x - view.left()) * k;
  f.destY = (view.top() - f.topLeft.y) * k;
  f.destWidth = float(f.targetWidth) / f.scale * k;
  f.destHeight = float(f.targetHeight) / f.scale * k;
  return f;
}

}  // namespace eng
