// A screen image: a picture (or a plain rectangle of its colour when it has none) filling
// its element's rectangle, tinted by its colour, optionally filled only in part (the item
// timers) and optionally catching touches, so that what lies beneath gets none. An
// Animator can drive it like a sprite (picture frames, fades, offset and scale), which is
// how the screen fader fades.
#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/field_codec.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/render/animated_target.h"
#include "platform/render/picture.h"

namespace eng {

// How much of a filled image shows: None draws it whole; Horizontal the left part (the
// right with fillFromEnd), Vertical the bottom part (the top), Radial360 a pie slice from
// twelve o'clock, clockwise (counter-clockwise).
enum class ImageFill : uint8_t { None, Horizontal, Vertical, Radial360 };

template <>
struct FieldCodec<ImageFill> {
  static void read(const nlohmann::json& j, ImageFill& v, LinkContext&);
  static nlohmann::json write(ImageFill v);
};

class Image final : public Component, public AnimatedTarget {
 public:
  Color color{1, 1, 1, 1};
  ImageFill fillMethod = ImageFill::None;
  bool fillFromEnd = false;
  // Fit the picture inside the rectangle keeping its proportions, centred.
  bool preserveAspect = false;
  // Takes the touches that hit it, also while fully transparent.
  bool catchesTouches = true;

  // Shows another picture by resource path ("Sprites/UI/music"); a missing one is a
  // DataError naming it. An empty path leaves a plain rectangle.
  void setPicture(const std::string& path) override;
  const std::string& picturePath() const { return picture_.path; }
  // The picture's file name without extension ("music"): game rules read it back.
  std::string pictureName() const { return pictureNameOf(picture_.path); }
  // 0..1, kept in that range whatever is set.
  float fillAmount() const;
  void setFillAmount(float f);

  // AnimatedTarget; the offset is in reference pixels and moves the element's children too.
  void setAlpha(float a) override { color.a = a; }
  float alpha() const override { return color.a; }
  void setAnimatedOffset(Vec2 offset) override { animatedOffset_ = offset; }
  void setAnimatedScale(Vec2 scale) override { animatedScale_ = scale; }
  Vec2 animatedOffset() const { return animatedOffset_; }
  Vec2 animatedScale() const { return animatedScale_; }

  template <class C>
  static void describe(ClassInfo<C>& c) {
    c.field("picture", &Image::picture_, "resource path of the picture; none: a plain rectangle");
    c.field("color", &C::color, "tint and opacity");
    c.field("fillMethod", &C::fillMethod, "None, Horizontal, Vertical or Radial360");
    c.field("fillFromEnd", &C::fillFromEnd, "fill from the right, the top, or counter-clockwise");
    c.field("fillAmount", &Image::fill_, "0..1: the part shown by a filled image");
    c.field("preserveAspect", &C::preserveAspect, "keep the picture's proportions inside the rectangle");
    c.field("catchesTouches", &C::catchesTouches, "takes the touches that hit it, so nothing beneath gets them");
  }

 private:
  PictureRef picture_;
  float fill_ = 1;
  Vec2 animatedOffset_;
  Vec2 animatedScale_{1, 1};
};

}  // namespace eng
