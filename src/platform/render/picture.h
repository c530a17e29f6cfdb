// Pictures: PNG files addressed by resource path ("Sprites/UI/music" is
// <assets>/Sprites/UI/music.png), loaded once by Graphics and shared by every sprite,
// screen image and animation frame that shows them.
#pragma once

#include <string>
#include <string_view>

#include "platform/field_codec.h"

struct SDL_Texture;

namespace eng {

struct Picture {
  std::string path;  // resource path, "Sprites/UI/music"
  std::string name;  // file name without extension, "music": game rules read it back
  int width = 0;     // pixels
  int height = 0;
  SDL_Texture* texture = nullptr;  // nullptr in headless runs
  // Every pixel fully opaque (a backdrop): drawn at full opacity it is copied without
  // blending, which a software renderer does several times faster.
  bool opaque = false;
  // Every pixel either opaque or clear (pixel art): the software renderer may keep it scaled
  // (scaled_copies.h) and draw the same pixels.
  bool sharpEdged = false;
};

// The file name of a resource path without folders: "Sprites/UI/music" -> "music".
std::string pictureNameOf(std::string_view resourcePath);

// Width and height of a PNG file from its header, without decoding it (headless runs
// need sizes for bounds, not pixels). Throws DataError naming the file when it is not a PNG.
void readPngSize(const std::string& file, const std::string& resourcePath, int& width, int& height);

// A picture field in data: a resource path string. Read from data it is checked at once,
// so a scene naming a missing picture fails to load with the file and line of the field.
struct PictureRef {
  std::string path;  // empty: no picture
  constexpr bool operator==(const PictureRef&) const = default;
};

template <>
struct FieldCodec<PictureRef> {
  static void read(const nlohmann::json& j, PictureRef& v, LinkContext& ctx);
  static nlohmann::json write(const PictureRef& v) { return v.path.empty() ? nlohmann::json() : nlohmann::json(v.path); }
};

}  // namespace eng
