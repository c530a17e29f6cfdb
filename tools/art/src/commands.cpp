/*
 * Runs one command of an image block: runCommand finds the handler by name, wraps the words in
 * Args, lets the handler take what it needs and then checks that nothing is left over. Args marks
 * each positional word as used when it is taken and removes an option once it is read, which is
 * how finish() spots misspelt or extra words. Malformed words throw ArtError with the command's
 * origin.
 */
#include "commands.h"

#include "command_table.h"

namespace art {

// Splits at the first '=', so "a=b=c" gives option a the value "b=c". A word that starts with '='
// stays positional, and a repeated option keeps its last value.
Args::Args(const Command& command, const Palette& palette) : at(command.origin), palette(palette) {
  for (std::size_t i = 1; i < command.words.size(); ++i) {
    const std::string& word = command.words[i];
    auto equals = word.find('=');
    if (equals == std::string::npos || equals == 0) positional.push_back(word);
    else options[word.substr(0, equals)] = word.substr(equals + 1);
  }
  used.assign(positional.size(), false);
}

bool Args::more() const {
  for (std::size_t i = next; i < positional.size(); ++i)
    if (!used[i]) return true;
  return false;
}

// Skips words that flag() or after() already took from further along. A handler must ask for a
// flag before the positional words it may precede, or word() returns the flag as a value.
std::string Args::word(const char* what) {
  while (next < positional.size() && used[next]) ++next;
  if (next >= positional.size()) throw ArtError(at, std::string("missing ") + what);
  used[next] = true;
  return positional[next++];
}

int Args::integer(const char* what) {
  return parseInt(word(what), at);
}

std::uint8_t Args::colour(const char* what) {
  std::string symbol = word(what);
  if (symbol.size() != 1) throw ArtError(at, "colour '" + symbol + "' must be one palette char");
  return palette.index(symbol[0], at);
}

Point Args::pair(const char* what) {
  return parsePair(word(what), at);
}

Point Args::size(const char* what) {
  return parseSize(word(what), at);
}

// "X,Y", or "label.point" with an optional "+DX,DY".
Point Args::position(const Labels& labels) {
  std::string text = word("position");
  auto dot = text.find('.');
  if (dot == std::string::npos) return parsePair(text, at);
  auto plus = text.find('+', dot);
  std::string label = text.substr(0, dot);
  // In "hero.hand+2,-1" the dot is at 4 and the plus at 9, which gives label "hero", point "hand"
  // (9 - 4 - 1 = 4 characters) and offset 2,-1.
  std::string point = text.substr(dot + 1, plus == std::string::npos ? std::string::npos : plus - dot - 1);
  auto placed = labels.find(label);
  if (placed == labels.end()) throw ArtError(at, "unknown label '" + label + "' (name a put with 'as')");
  auto found = placed->second.find(point);
  if (found == placed->second.end()) throw ArtError(at, "'" + label + "' has no point '" + point + "'");
  Point result = found->second;
  if (plus != std::string::npos) {
    Point offset = parsePair(text.substr(plus + 1), at);
    result.x += offset.x;
    result.y += offset.y;
  }
  return result;
}

bool Args::flag(const std::string& name) {
  for (std::size_t i = 0; i < positional.size(); ++i)
    if (!used[i] && positional[i] == name) {
      used[i] = true;
      return true;
    }
  return false;
}

// A keyword with no word after it is left unused, and finish() reports it unless word() takes it.
std::string Args::after(const std::string& keyword) {
  for (std::size_t i = 0; i + 1 < positional.size(); ++i)
    if (!used[i] && positional[i] == keyword) {
      used[i] = used[i + 1] = true;
      return positional[i + 1];
    }
  return {};
}

std::string Args::option(const std::string& name, const std::string& fallback) {
  auto found = options.find(name);
  if (found == options.end()) return fallback;
  std::string value = found->second;
  // Removed once read, so that finish() finds only the options no handler asked for.
  options.erase(found);
  return value;
}

int Args::intOption(const std::string& name, int fallback) {
  if (!has(name)) return fallback;
  return parseInt(option(name, ""), at);
}

// An absent option gives 0, the same value as naming the palette char with index 0.
std::uint8_t Args::colourOption(const std::string& name) {
  if (!has(name)) return 0;
  std::string symbol = option(name, "");
  if (symbol.size() != 1) throw ArtError(at, name + "= takes one palette char");
  return palette.index(symbol[0], at);
}

// "A:B,C:D": every A becomes B and every C becomes D (all at once, not chained).
ColourMap Args::colourMap(const std::string& spec) {
  ColourMap map = identityMap();
  std::size_t start = 0;
  // A trailing comma is accepted, but an empty entry between two commas throws.
  while (start < spec.size()) {
    auto comma = spec.find(',', start);
    std::string pair = spec.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (pair.size() != 3 || pair[1] != ':') throw ArtError(at, "colour swap '" + pair + "' is not A:B");
    map[palette.index(pair[0], at)] = palette.index(pair[2], at);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return map;
}

void Args::finish() {
  for (std::size_t i = 0; i < positional.size(); ++i)
    if (!used[i]) throw ArtError(at, "unexpected '" + positional[i] + "'");
  if (!options.empty()) throw ArtError(at, "unknown option '" + options.begin()->first + "='");
}

void runCommand(const Command& command, Canvas& canvas, const Palette& palette, const ImageSource& images) {
  // Built on the first command and shared by all later ones.
  static const HandlerTable table = [] {
    HandlerTable t;
    addDrawCommands(t);
    addPictureCommands(t);
    return t;
  }();
  auto found = table.find(command.words[0]);
  if (found == table.end()) throw ArtError(command.origin, "unknown command '" + command.words[0] + "'");
  Args args(command, palette);
  found->second(args, canvas, palette, images);
  // Only now is it known which words the handler took, so an extra word throws after the drawing
  // is done.
  args.finish();
}

}  // namespace art
