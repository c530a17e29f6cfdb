/*
 * Turns a text and a style into a texture that a label keeps until its pixels would differ. Fonts
 * opens a font when one is first needed and sets its size and alignment before each layout; update
 * renders through it into the label. Fonts and label point at each other while a texture exists,
 * so whichever is destroyed first unhooks the other. The codecs at the end translate the two
 * alignment enums to and from words in data.
 */
#include "platform/render/text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/resources.h"

namespace eng {

namespace {
constexpr const char* kRegularFont = "Fonts/DejaVuSans.ttf";
constexpr const char* kBoldFont = "Fonts/DejaVuSans-Bold.ttf";
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;  // a bigger label would be a texture of many megabytes

// Texts come from data with Windows line ends ("\r\n" is typed as two characters);
// SDL_ttf breaks at "\n" and would draw "\r" as a box.
std::string withoutCarriageReturns(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

int pixelSizeOf(const TextStyle& style) {
  // Rounds before clamping: 23.6 becomes 24, 0 becomes 1 and 900 becomes 512.
  return std::clamp(static_cast<int>(std::lround(style.pixelSize)), kMinPixelSize, kMaxPixelSize);
}

int ttfAlign(TextAlign a) {
  switch (a) {
    case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    default: return TTF_WRAPPED_ALIGN_CENTER;
  }
}

// Everything but the colour decides the texture's pixels.
bool sameLayout(const TextStyle& a, const TextStyle& b) {
  // Compares the rounded sizes, so going from 23.6 to 24.4 keeps the texture.
  return pixelSizeOf(a) == pixelSizeOf(b) && a.bold == b.bold && a.align == b.align && a.wrapWidth == b.wrapWidth;
}
}  // namespace

TextLabel::~TextLabel() { release(); }

void TextLabel::release() {
  if (texture) SDL_DestroyTexture(texture);
  // owner is set only along with a texture, so a label without one is not in the set.
  if (owner) owner->labels.erase(this);
  owner = nullptr;
  texture = nullptr;
  // Makes the next update build again even if text and style are the same.
  made = false;
}

Fonts::Fonts(std::string assetRoot) : root(std::move(assetRoot)) {}

Fonts::~Fonts() {
  // Labels that live on must lose their owner pointer here, or their destructors would reach into
  // a destroyed Fonts.
  releaseLabels();
  if (regular) TTF_CloseFont(regular);
  if (bold) TTF_CloseFont(bold);
  if (initialised) TTF_Quit();
}

void Fonts::releaseLabels() {
  auto all = std::move(labels);
  labels.clear();
  for (TextLabel* l : all) {
    l->owner = nullptr;
    l->release();
  }
}

_TTF_Font* Fonts::font(const TextStyle& style) {
  if (!initialised) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start the font renderer: ") + TTF_GetError());
    initialised = true;
  }
  TTF_Font*& f = style.bold ? bold : regular;
  if (!f) {
    std::string file = Resources(root).filePath(style.bold ? kBoldFont : kRegularFont, "");
    f = TTF_OpenFont(file.c_str(), pixelSizeOf(style));
    if (!f) throw DataError(file, 0, std::string("cannot open the font: ") + TTF_GetError());
  }
  // One open font serves every size, so size and alignment are set again at each call; the font
  // returned fits this style only until the next call.
  TTF_SetFontSize(f, pixelSizeOf(style));
  TTF_SetFontWrappedAlign(f, ttfAlign(style.align));
  return f;
}

Vec2 Fonts::measure(std::string_view text, const TextStyle& style) {
  std::string t = withoutCarriageReturns(text);
  // An empty text, or one of nothing but "\r", measures 0 x 0 without opening a font.
  if (t.empty()) return {};
  TTF_Font* f = font(style);
  // Measuring a wrapped text means laying it out; the surface is the simplest honest way.
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, t.c_str(), SDL_Color{255, 255, 255, 255},
                                                  static_cast<Uint32>(std::max(0.0f, style.wrapWidth)));
  if (!s) return {};
  Vec2 size{float(s->w), float(s->h)};
  SDL_FreeSurface(s);
  return size;
}

bool Fonts::update(TextLabel& label, std::string_view text, const TextStyle& style, SDL_Renderer* renderer) {
  if (label.made && label.text == text && sameLayout(label.style, style)) return label.texture != nullptr;
  label.release();
  label.text = std::string(text);
  label.style = style;
  // Set before the early returns, so an empty text or a failed render is remembered too and not
  // tried again every frame.
  label.made = true;
  label.width = label.height = 0;
  std::string t = withoutCarriageReturns(text);
  if (t.empty() || !renderer) return false;
  TTF_Font* f = font(style);
  // White glyphs, tinted when drawn: a colour or fade change needs no new texture.
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, t.c_str(), SDL_Color{255, 255, 255, 255},
                                                  static_cast<Uint32>(std::max(0.0f, style.wrapWidth)));
  if (!s) return false;
  label.texture = SDL_CreateTextureFromSurface(renderer, s);
  label.width = s->w;
  label.height = s->h;
  SDL_FreeSurface(s);
  if (!label.texture) return false;
  label.owner = this;
  labels.insert(&label);
  SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
  ++label.buildCount;
  // Shared by all Fonts objects and never reset, which keeps the numbers unique; 0 is left for
  // labels never built.
  static uint64_t lastSerial = 0;  // main thread only, as all drawing
  label.serial = ++lastSerial;
  return true;
}

void FieldCodec<TextAlign>::read(const nlohmann::json& j, TextAlign& v, LinkContext&) {
  // A value that is not a string becomes empty, matches no word and fails with the same message; v
  // is then left as it was.
  std::string s = j.is_string() ? j.get<std::string>() : std::string();
  if (s == "left") v = TextAlign::Left;
  else if (s == "center") v = TextAlign::Center;
  else if (s == "right") v = TextAlign::Right;
  else throw FieldError("expected \"left\", \"center\" or \"right\", got " + j.dump());
}

nlohmann::json FieldCodec<TextAlign>::write(TextAlign v) {
  switch (v) {
    case TextAlign::Left: return "left";
    case TextAlign::Right: return "right";
    default: return "center";
  }
}

void FieldCodec<TextVerticalAlign>::read(const nlohmann::json& j, TextVerticalAlign& v, LinkContext&) {
  std::string s = j.is_string() ? j.get<std::string>() : std::string();
  if (s == "top") v = TextVerticalAlign::Top;
  else if (s == "middle") v = TextVerticalAlign::Middle;
  else if (s == "bottom") v = TextVerticalAlign::Bottom;
  else throw FieldError("expected \"top\", \"middle\" or \"bottom\", got " + j.dump());
}

// Gives the same words that read accepts, so a written value can be read back.
nlohmann::json FieldCodec<TextVerticalAlign>::write(TextVerticalAlign v) {
  switch (v) {
    case TextVerticalAlign::Top: return "top";
    case TextVerticalAlign::Bottom: return "bottom";
    default: return "middle";
  }
}

}  // namespace eng
