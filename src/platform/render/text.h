// Text drawn at window resolution: the style of a text, the label that caches its
// texture, and the fonts (<assets>/Fonts/DejaVuSans.ttf and DejaVuSans-Bold.ttf).
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/field_codec.h"
#include "platform/math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace eng {

class Fonts;

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVerticalAlign : uint8_t { Top, Middle, Bottom };

struct TextStyle {
  float pixelSize = 24;  // the font's size (em) in window pixels
  Color color;
  bool bold = false;
  TextAlign align = TextAlign::Center;                      // lines inside the box
  TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;  // the block inside the box
  float wrapWidth = 0;  // window pixels; 0: lines break only at line breaks
  // A rim of this many window pixels round every letter, so the text reads on any
  // background (the HUD over sun and clouds); 0: none.
  float outline = 0;
  Color outlineColor{0, 0, 0, 1};
  constexpr bool operator==(const TextStyle&) const = default;
};

// One text on screen. Its texture is made by Graphics::drawText and remade only when the
// text, size, weight, alignment or wrap width change (colour and opacity are applied as
// it is drawn), so a label that shows the same text every frame costs one copy per frame. Owned by the component that draws it (a screen label, a world text);
// a label that outlives the World's Graphics simply loses its texture.
class TextLabel {
 public:
  TextLabel() = default;
  ~TextLabel();
  TextLabel(const TextLabel&) = delete;
  TextLabel& operator=(const TextLabel&) = delete;

  // Size in window pixels of the texture last made (0 x 0 headless or for an empty text).
  Vec2 size() const { return {float(width), float(height)}; }
  // How many times the texture was made (tests check that unchanged labels are not remade).
  int builds() const { return buildCount; }
  // Which texture this is: a number no other texture of any label had, so a texture made
  // again (maybe at the same address) is told from the last.
  uint64_t version() const { return serial; }
  void release();

 private:
  friend class Fonts;
  Fonts* owner = nullptr;  // the fonts that made the texture, which free it if they go first
  SDL_Texture* texture = nullptr;
  std::string text;
  TextStyle style;
  bool made = false;
  int width = 0, height = 0;
  int buildCount = 0;
  uint64_t serial = 0;
};

// The game's two fonts, opened on first use. Sizes are set per text (SDL_ttf resizes a
// font in place), so one open font per weight serves every size.
class Fonts {
 public:
  explicit Fonts(std::string assetRoot);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Width and height in pixels of a text in a style (lines broken as drawn).
  Vec2 measure(std::string_view text, const TextStyle& style);
  // Remakes the label's texture if its text or layout changed. False when nothing is to be drawn.
  bool update(TextLabel& label, std::string_view text, const TextStyle& style, SDL_Renderer* renderer);
  static SDL_Texture* texture(const TextLabel& label) { return label.texture; }
  // Frees every label's texture; called before the renderer that made them goes.
  void releaseLabels();

 private:
  friend class TextLabel;
  _TTF_Font* font(const TextStyle& style);
  std::string root;
  _TTF_Font* regular = nullptr;
  _TTF_Font* bold = nullptr;
  bool initialised = false;
  std::set<TextLabel*> labels;  // those holding a texture
};

// Text in data: "left", "center", "right".
template <>
struct FieldCodec<TextAlign> {
  static void read(const nlohmann::json& j, TextAlign& v, LinkContext&);
  static nlohmann::json write(TextAlign v);
};

// Text in data: "top", "middle", "bottom".
template <>
struct FieldCodec<TextVerticalAlign> {
  static void read(const nlohmann::json& j, TextVerticalAlign& v, LinkContext&);
  static nlohmann::json write(TextVerticalAlign v);
};

}  // namespace eng
