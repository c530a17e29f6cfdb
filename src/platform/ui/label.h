// A screen label: text in its element's rectangle, at a font size in reference pixels (so
// it scales with the screen like the rest of its canvas), placed in the rectangle by its
// alignment and wrapped to the rectangle's width. The drawn text is kept as a texture
// that is rebuilt only when the text or its layout changes, so game code may set `text`
// every frame.
#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/field_codec.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/render/text.h"

namespace eng {

// Where the text block sits in the rectangle: row (upper, middle, lower), then column.
enum class TextAnchor : uint8_t { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                                  LowerLeft, LowerCenter, LowerRight };

template <>
struct FieldCodec<TextAnchor> {
  static void read(const nlohmann::json& j, TextAnchor& v, LinkContext&);
  static nlohmann::json write(TextAnchor v);
};

class Label final : public Component {
 public:
  std::string text;
  float fontSize = 36;  // reference pixels
  Color color{1, 1, 1, 1};
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  // Break lines at the rectangle's width (at line breaks only when false).
  bool wrap = true;
  // Labels let touches through unless told otherwise, so a caption over a button does
  // not take its clicks.
  bool catchesTouches = false;
  // A dark rim round the letters, in reference pixels (0: none).
  float outline = 0;
  Color outlineColor{0, 0, 0, 1};

  // The style the text is drawn in, for `scale` window pixels per reference pixel and a
  // rectangle `width` window pixels wide.
  TextStyle styleFor(float scale, float width) const;
  // The texture of the drawn text (its builds() count the rebuilds).
  TextLabel& texture() { return texture_; }

  template <class C>
  static void describe(ClassInfo<C>& c) {
    c.field("text", &C::text);
    c.field("fontSize", &C::fontSize, "reference pixels");
    c.field("color", &C::color);
    c.field("alignment", &C::alignment, "UpperLeft, UpperCenter, ... LowerRight");
    c.field("bold", &C::bold);
    c.field("wrap", &C::wrap, "break lines at the rectangle's width");
    c.field("catchesTouches", &C::catchesTouches, "takes the touches that hit it");
    c.field("outline", &C::outline, "reference pixels of rim round the letters (0: none)");
    c.field("outlineColor", &C::outlineColor);
  }

 private:
  TextLabel texture_;
};

}  // namespace eng
