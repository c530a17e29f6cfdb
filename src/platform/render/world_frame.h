// Where the world is drawn each frame: pixels of even size at any window size, and a
// camera that scrolls smoothly.
//
// The art is 32 pixels per world unit. The world is drawn into a target at a whole
// multiple of that (the largest that fits the window's height, at least 1), so every
// art pixel is n x n target pixels; one smooth (linear) scale then takes the target to
// the window, which blurs only the edges between art pixels instead of making some
// columns one screen pixel wider than others.
//
// The target's corner sits on the art's own pixel grid, one art pixel outside the view on
// each side, so the level's tiles land on whole art pixels whatever the camera does; the
// target is then placed on the window shifted by what is left of the camera's position
// (its remainder below one art pixel). The world thus scrolls by the camera's true
// motion, not in art-pixel steps, and a body the camera follows keeps its place on the
// screen to within half a target pixel (sprites are placed on whole target pixels).
#pragma once

#include "platform/math.h"

namespace eng {

struct WorldFrame {
  int multiple = 1;            // target pixels per art pixel
  int targetWidth = 1, targetHeight = 1;
  Vec2 topLeft;                // the world point at the target's top-left corner
  float scale = 1;             // target pixels per world unit
  // Where the target goes on the window, in window pixels: a fraction of a pixel off the
  // whole ones, which the smooth scale draws as it is (SDL's software renderer rounds it
  // to whole pixels).
  float destX = 0, destY = 0, destWidth = 1, destHeight = 1;

  // A world point in target pixels (y down), before rounding.
  Vec2 toTarget(Vec2 world) const { return {(world.x - topLeft.x) * scale, (topLeft.y - world.y) * scale}; }
  // A target pixel position on the window.
  Vec2 targetToWindow(Vec2 target) const {
    return {destX + target.x * destWidth / float(targetWidth), destY + target.y * destHeight / float(targetHeight)};
  }
  // Where a picture whose top-left corner is at a world point shows on the window: it is
  // drawn at the nearest whole target pixel, then the target is scaled to the window.
  Vec2 drawnAt(Vec2 world) const;
};

// The frame for a camera's drawn view (world units) on a window of that many pixels;
// `pixelsPerUnit` is the art's resolution, `maxSide` the largest target side allowed.
WorldFrame planWorldFrame(const Rect& view, int windowWidth, int windowHeight, float pixelsPerUnit, int maxSide);

}  // namespace eng
