// A sprite: the object's picture with its colour and opacity, horizontal flip, drawing
// order and shown flag. The component's enabled state is the shown flag: a hidden sprite
// is not drawn but keeps its picture, and its object goes on running.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/render/animated_target.h"
#include "platform/render/picture.h"

namespace eng {

struct Picture;

class Sprite final : public Component, public AnimatedTarget {
 public:
  PictureRef picture;
  Color color;            // multiplies the picture; alpha is the opacity
  bool flipX = false;     // mirrored on its own, on top of the object's mirroring
  int sortingOrder = 0;   // higher is drawn later (above)
  Vec2 pivot{0.5f, 0.5f}; // the point of the picture on the object's position, 0..1 from bottom left

  bool shown() const { return enabled(); }
  void setShown(bool s) { setEnabled(s); }

  // Shows another picture; a missing one is a DataError naming it.
  void setPicture(const std::string& path) override;
  // "music" for "Sprites/UI/music"; empty without a picture.
  std::string pictureName() const;
  // The loaded picture, nullptr without one.
  const Picture* loadedPicture() const;
  // The world-space box around the drawn picture (rotation, scale and pivot included);
  // a sprite without a picture has a box of size 0 at its object's position.
  Rect bounds() const;

  // AnimatedTarget
  void setAlpha(float a) override { color.a = a; }
  float alpha() const override { return color.a; }
  void setAnimatedOffset(Vec2 offset) override { animatedOffset = offset; }
  void setAnimatedScale(Vec2 scale) override { animatedScale = scale; }
  Vec2 animationOffset() const { return animatedOffset; }
  Vec2 animationScale() const { return animatedScale; }

  // Drawn mirrored: the object's mirroring (a half turn about y, a negative scale) and flipX
  // each mirror it once.
  bool drawnMirrored() const;

  // Order among sprites of the same sortingOrder: the order they were first shown.
  uint64_t drawOrder() const { return order; }

  template <class C>
  static void describe(ClassInfo<C>& c) {
    c.field("picture", &C::picture, "resource path of the picture, e.g. Sprites/UI/music");
    c.field("color", &C::color, "tint and opacity");
    c.field("flipX", &C::flipX);
    c.field("sortingOrder", &C::sortingOrder, "drawing order; higher is drawn above");
    c.field("pivot", &C::pivot, "point of the picture placed on the object, 0..1 from the bottom left");
  }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  mutable const Picture* cached = nullptr;
  mutable std::string cachedPath;
  Vec2 animatedOffset;
  Vec2 animatedScale{1, 1};
  uint64_t order = 0;
};

}  // namespace eng
