/*
 * Loads the art sources of a folder and turns them into checked pictures and clips.
 * readSourceFolder joins the source files into one list of lines, so a definition in one file can
 * serve another. buildArt expands macros, parses, builds the output pictures, groups the clips and
 * checks them last. A fault found on the way throws ArtError, so the caller gets a whole ArtSet or
 * none.
 */
#include "art_set.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "builder.h"

namespace art {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPaletteFile = "palette.txt";
constexpr const char* kSourceExtension = ".art";

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ArtError(path.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Clip names must be unique within one animation, but two animations may share a name. A clip
// without frames passes.
void checkClips(const std::map<std::string, std::vector<Clip>>& animations, const ArtSet& art) {
  for (const auto& [animation, clips] : animations) {
    std::set<std::string> names;
    for (const Clip& clip : clips) {
      if (!names.insert(clip.name).second)
        throw ArtError(clip.origin, "clip '" + clip.name + "' of " + animation + " is defined twice");
      const Image* first = nullptr;
      for (const std::string& frame : clip.frames) {
        auto found = art.sprites.find(frame);
        if (found == art.sprites.end())
          throw ArtError(clip.origin, "clip frame '" + frame + "' is not a sprite (names start with Sprites/)");
        if (first && (found->second.width != first->width || found->second.height != first->height))
          throw ArtError(clip.origin, "clip '" + clip.name + "': frame '" + frame + "' is " +
                                          std::to_string(found->second.width) + "x" +
                                          std::to_string(found->second.height) + ", the first frame " +
                                          std::to_string(first->width) + "x" + std::to_string(first->height));
        // Moves on with each frame, yet still stands for the first frame's size, since a differing
        // size has thrown by now.
        first = &found->second;
      }
    }
  }
}

}  // namespace

ArtSet buildArt(const std::vector<Line>& lines, const Palette& palette) {
  Program program = parseProgram(expandMacros(lines), palette);
  Builder builder(program, palette);
  ArtSet art;
  // Asks for outputs only; another definition is built when an output draws on it, so an unused
  // part is never built.
  for (const Definition& definition : program.definitions)
    if (definition.isOutput()) art.sprites[definition.name] = builder.image(definition.name, definition.origin);
  for (const Clip& clip : program.clips) art.animations[clip.animation].push_back(clip);
  // Needs all sprites in place, as clip frames are looked up among them.
  checkClips(art.animations, art);
  return art;
}

SourceFolder readSourceFolder(const std::string& folder) {
  fs::path root(folder);
  fs::path palettePath = root / kPaletteFile;
  if (!fs::exists(palettePath)) throw ArtError(palettePath.string() + ": the master palette is missing");
  SourceFolder sources{Palette::parse(readFile(palettePath), palettePath.string()), {}};
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().extension() == kSourceExtension) files.push_back(entry.path());
  // Directory iteration has no set order; sorting keeps the order of lines the same on every run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::vector<Line> lines = splitLines(readFile(file), file.string());
    sources.lines.insert(sources.lines.end(), lines.begin(), lines.end());
  }
  return sources;
}

}  // namespace art
