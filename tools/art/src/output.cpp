/*
 * Turns a built ArtSet into files: writeArt expands each sprite through the palette into a PNG and
 * writes each animation's clips as JSON, collecting relative names in Written. updateManifest then
 * compares that list with the previous manifest to delete outdated files. Folders are created as
 * needed, and failed writes are reported as ArtError.
 */
#include "output.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <stb_image_write.h>

namespace art {
namespace {

namespace fs = std::filesystem;

constexpr const char* kClipsExtension = ".clips.json";
constexpr int kRgba = 4;

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Quotes and backslashes get a backslash in front, since bare ones would end or alter the JSON
    // string.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // Binary mode keeps line ends as plain \n on every platform.
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw ArtError(path.string() + ": cannot be written");
}

}  // namespace

std::vector<std::uint8_t> toRgba(const Image& image, const Palette& palette) {
  // Four bytes per pixel, so pixel i starts at byte 4 * i; the row length passed to stbi_write_png
  // relies on this tight packing.
  std::vector<std::uint8_t> rgba(image.pixels.size() * kRgba);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const Colour& c = palette.entry(image.pixels[i]).colour;
    rgba[i * kRgba + 0] = c.r;
    rgba[i * kRgba + 1] = c.g;
    rgba[i * kRgba + 2] = c.b;
    rgba[i * kRgba + 3] = c.a;
  }
  return rgba;
}

void writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  fs::create_directories(fs::path(path).parent_path());
  if (!stbi_write_png(path.c_str(), width, height, kRgba, rgba.data(), width * kRgba))
    throw ArtError(path + ": cannot be written");
}

std::string clipsJson(const std::vector<Clip>& clips) {
  std::ostringstream out;
  out << "{\"clips\": {";
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const Clip& clip = clips[i];
    // The separator is written before each clip but the first, because JSON allows no trailing
    // comma.
    out << (i ? ",\n  " : "\n  ") << quoted(clip.name) << ": {\"frames\": [";
    for (std::size_t f = 0; f < clip.frames.size(); ++f) out << (f ? ", " : "") << quoted(clip.frames[f]);
    out << "], \"fps\": " << clip.fps << ", \"loop\": " << (clip.loop ? "true" : "false") << "}";
  }
  out << "\n}}\n";
  return out.str();
}

std::string spriteIndex(const ArtSet& art) {
  std::string text;
  for (const auto& [name, image] : art.sprites)
    text += name + " " + std::to_string(image.width) + "x" + std::to_string(image.height) + "\n";
  return text;
}

Written writeArt(const ArtSet& art, const Palette& palette, const std::string& outFolder) {
  Written written;
  fs::path root(outFolder);
  for (const auto& [name, image] : art.sprites) {
    std::string relative = name + ".png";
    writePng((root / relative).string(), image.width, image.height, toRgba(image, palette));
    written.files.push_back(relative);
    // The size can only be read once the PNG exists. Clip files are not added, so bytes counts
    // pictures alone.
    written.bytes += fs::file_size(root / relative);
  }
  for (const auto& [animation, clips] : art.animations) {
    std::string relative = animation + kClipsExtension;
    writeText(root / relative, clipsJson(clips));
    written.files.push_back(relative);
  }
  return written;
}

// Must run with the same output folder as writeArt, because the names are relative to it.
void updateManifest(const std::string& manifest, const std::string& outFolder, const Written& written) {
  std::set<std::string> now(written.files.begin(), written.files.end());
  std::ifstream old(manifest);
  std::string line;
  // The old list is read before it is overwritten below. On a first run there is no manifest, so
  // the loop ends at once and nothing is removed.
  while (std::getline(old, line))
    if (!line.empty() && !now.count(line)) fs::remove(fs::path(outFolder) / line);
  std::string text;
  for (const std::string& file : written.files) text += file + "\n";
  writeText(manifest, text);
}

}  // namespace art
