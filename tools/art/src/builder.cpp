/*
 * Builds pictures recursively: image() returns a finished one from `done` or calls build(), which
 * asks image() for its base and for the pieces its commands name.
 */
#include "builder.h"

#include "commands.h"

namespace art {

Builder::Builder(const Program& program, const Palette& palette) : program(program), palette(palette) {}

const Image& Builder::image(const std::string& name, const Origin& wantedAt) {
  auto found = done.find(name);
  if (found != done.end()) return found->second;
  const Definition* definition = program.find(name);
  if (definition == nullptr) throw ArtError(wantedAt, "missing base sprite or part '" + name + "'");
  // If A uses B and B uses A, the second request for A finds its mark still set and throws instead
  // of recursing forever.
  if (building[name]) throw ArtError(wantedAt, "'" + name + "' is made from itself");
  building[name] = true;
  Image result = build(*definition);
  building[name] = false;
  // Map entries stay put as others are added, so references handed out earlier remain valid.
  return done.emplace(name, std::move(result)).first->second;
}

Image Builder::build(const Definition& definition) {
  if (definition.kind == Definition::Kind::Grid) return definition.grid;
  Canvas canvas;
  if (definition.base.empty()) canvas.image = Image(definition.width, definition.height);
  else canvas.image = image(definition.base, definition.origin);
  ImageSource source = [this](const std::string& name, const Origin& at) -> const Image& {
    return image(name, at);
  };
  for (const Command& command : definition.commands) runCommand(command, canvas, palette, source);
  return canvas.image;
}

}  // namespace art
