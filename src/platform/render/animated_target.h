// What an Animator drives: the sprite or the screen image on its own object. Sprite
// implements it; the screen UI's image implements it too, so the same animation data can
// fade a sprite or the screen fader.
#pragma once

#include <string>

#include "platform/math.h"

namespace eng {

class AnimatedTarget {
 public:
  virtual ~AnimatedTarget() = default;
  // A frame of a picture clip: the picture's resource path (already checked to exist).
  virtual void setPicture(const std::string& path) = 0;
  // Opacity 0..1, set to exactly the clip's key values at their times.
  virtual void setAlpha(float alpha) = 0;
  virtual float alpha() const = 0;
  // Drawing-only offset from the object's position (world units for a sprite, in the
  // object's own axes) and scale factor; the object's transform is not changed, so
  // physics and game rules never see them. (0, 0) and (1, 1) when no clip moves it.
  virtual void setAnimatedOffset(Vec2 offset) = 0;
  virtual void setAnimatedScale(Vec2 scale) = 0;
};

}  // namespace eng
