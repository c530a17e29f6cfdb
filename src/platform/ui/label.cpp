/*
 * Converts label alignments to and from their names and builds the text style for a given scale
 * and width. Names, columns and rows all rest on one numbering of the nine anchors, row by row
 * from the upper left.
 */
#include "platform/ui/label.h"

#include <algorithm>

namespace eng {

namespace {
// The order must match the enum's values, which index this table.
constexpr const char* kAnchorNames[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                        "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
constexpr int kAnchorCount = 9;
constexpr TextAlign kColumns[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
constexpr TextVerticalAlign kRows[] = {TextVerticalAlign::Top, TextVerticalAlign::Middle, TextVerticalAlign::Bottom};
}  // namespace

void FieldCodec<TextAnchor>::read(const nlohmann::json& j, TextAnchor& v, LinkContext&) {
  if (j.is_string())
    for (int i = 0; i < kAnchorCount; ++i)
      if (j.get_ref<const std::string&>() == kAnchorNames[i]) {
        v = static_cast<TextAnchor>(i);
        return;
      }
  throw FieldError("expected an alignment such as \"UpperLeft\" or \"MiddleCenter\", got " + j.dump());
}

nlohmann::json FieldCodec<TextAnchor>::write(TextAnchor v) { return kAnchorNames[static_cast<int>(v)]; }

TextStyle Label::styleFor(float scale, float width) const {
  int i = static_cast<int>(alignment);
  TextStyle s;
  s.pixelSize = fontSize * scale;
  s.color = color;
  s.bold = bold;
  // Remainder gives the column, quotient the row: MiddleRight is 5, so column 2 (Right) and row 1
  // (Middle).
  s.align = kColumns[i % 3];
  s.verticalAlign = kRows[i / 3];
  s.wrapWidth = wrap ? width : 0;
  // A wanted outline never gets thinner than 1: 2 at scale 0.25 would be 0.5 and becomes 1.
  s.outline = outline > 0 ? std::max(1.0f, outline * scale) : 0;
  s.outlineColor = outlineColor;
  return s;
}

}  // namespace eng
