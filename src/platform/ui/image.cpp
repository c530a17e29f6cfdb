/*
 * Converts fill methods to and from their names, and guards an image's picture path and fill
 * amount. A new path is checked through the graphics system where the world has one, else by
 * looking for the file. The fill amount is limited both when set and when read.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/object.h"
#include "platform/render/graphics.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace eng {

namespace {
// Indexed by the enum's value, so the order must follow ImageFill.
constexpr const char* kFillNames[] = {"None", "Horizontal", "Vertical", "Radial360"};
constexpr int kFillCount = 4;
}  // namespace

void FieldCodec<ImageFill>::read(const nlohmann::json& j, ImageFill& v, LinkContext&) {
  if (j.is_string())
    for (int i = 0; i < kFillCount; ++i)
      if (j.get_ref<const std::string&>() == kFillNames[i]) {
        v = static_cast<ImageFill>(i);
        return;
      }
  throw FieldError("expected \"None\", \"Horizontal\", \"Vertical\" or \"Radial360\", got " + j.dump());
}

nlohmann::json FieldCodec<ImageFill>::write(ImageFill v) { return kFillNames[static_cast<int>(v)]; }

void Image::setPicture(const std::string& path) {
  if (!path.empty()) {
    // Loading it now names a missing picture at the call that asked for it.
    if (Graphics* g = world().system<Graphics>()) {
      g->picture(path);
    } else if (!world().resources().exists(path, ".png")) {
      throw DataError(world().resources().filePath(path, ".png"), 0, "there is no picture '" + path + "'");
    }
  }
  // Reached only once the checks pass; a missing picture leaves the old path.
  picture_.path = path;
}

float Image::fillAmount() const { return std::clamp(fill_, 0.0f, 1.0f); }

void Image::setFillAmount(float f) { fill_ = std::clamp(f, 0.0f, 1.0f); }

}  // namespace eng
