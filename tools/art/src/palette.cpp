/*
 * Reads the palette text into a list of colours and answers lookups by symbol, by name and by
 * nearest grey. Parsing puts transparency at index 0, adds each line's colour after checking it
 * for clashes and room, and works out the greys last, since that needs the full list. The two
 * lookup tables hold indices into entries, so an entry must keep its place once it is added.
 */
#include "palette.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace art {
namespace {

constexpr std::size_t kMaxEntries = 255;
// A colour counts as grey when its channels differ by at most this much.
constexpr int kGreyTolerance = 16;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Each pair of digits fills one channel: positions 1, 3, 5 and 7 become channels 0 to 3 through i
// / 2. In #1A2B3C the first pair gives red 1 * 16 + 10 = 26. The length check keeps i + 1 inside
// the text, and without a fourth pair alpha stays 255.
Colour parseColour(const std::string& text, const Origin& at) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
    throw ArtError(at, "colour '" + text + "' is not #RRGGBB or #RRGGBBAA");
  std::uint8_t channel[4] = {0, 0, 0, 255};
  for (std::size_t i = 1; i < text.size(); i += 2) {
    int hi = hexDigit(text[i]);
    int lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) throw ArtError(at, "colour '" + text + "' has a non-hex digit");
    channel[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return {channel[0], channel[1], channel[2], channel[3]};
}

double luminance(const Colour& c) {
  return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

// Only opaque entries qualify, so a see-through grey never stands in for a solid colour.
bool isGrey(const Colour& c) {
  int hi = std::max({int(c.r), int(c.g), int(c.b)});
  int lo = std::min({int(c.r), int(c.g), int(c.b)});
  return hi - lo <= kGreyTolerance && c.a == 255;
}

}  // namespace

Palette Palette::parse(std::string_view text, const std::string& file) {
  Palette palette;
  palette.entries.push_back({kTransparent, "transparent", {0, 0, 0, 0}});
  std::istringstream in{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    Origin at{file, number, {}};
    std::istringstream words(line);
    std::string symbol, name, colour, extra;
    if (!(words >> symbol) || symbol[0] == '#') continue;
    if (symbol.size() != 1) throw ArtError(at, "palette symbol '" + symbol + "' must be one character");
    if (!(words >> name >> colour)) throw ArtError(at, "palette line needs: <char> <name> #RRGGBB");
    if (words >> extra) throw ArtError(at, "unexpected '" + extra + "' after the colour");
    palette.add({symbol[0], name, parseColour(colour, at)}, at);
  }
  if (palette.entries.size() == 1) throw ArtError(Origin{file, 1, {}}, "palette has no colours");
  palette.computeGreys();
  return palette;
}

void Palette::add(PaletteEntry entry, const Origin& at) {
  unsigned char key = static_cast<unsigned char>(entry.symbol);
  if (entry.symbol == kTransparent || entry.symbol == '#')
    throw ArtError(at, std::string("'") + entry.symbol + "' is reserved and cannot be a palette colour");
  // Zero can mean "not taken" because index 0 belongs to transparency, whose symbol was refused
  // just above.
  if (bySymbol[key] != 0)
    throw ArtError(at, std::string("palette symbol '") + entry.symbol + "' is defined twice");
  // The scan includes entry 0, so a colour cannot be named "transparent" either.
  for (const auto& other : entries)
    if (other.name == entry.name) throw ArtError(at, "palette name '" + entry.name + "' is defined twice");
  // The size counts transparency too: at 255 one more entry still fits and gets index 255, the
  // largest a std::uint8_t can hold.
  if (entries.size() > kMaxEntries) throw ArtError(at, "palette has more than 255 colours");
  bySymbol[key] = static_cast<std::uint8_t>(entries.size());
  entries.push_back(std::move(entry));
}

void Palette::computeGreys() {
  greys.assign(entries.size(), 0);
  for (std::size_t i = 1; i < entries.size(); ++i) {
    greys[i] = static_cast<std::uint8_t>(i);
    double target = luminance(entries[i].colour);
    double best = 1e9;
    for (std::size_t g = 1; g < entries.size(); ++g) {
      if (!isGrey(entries[g].colour)) continue;
      // Red #FF0000 has luminance 76.2; against greys #404040 (64) and #808080 (128) the distances
      // are 12.2 and 51.8, so it maps to #404040. On a tie the earlier entry wins, and in a
      // palette without greys each colour maps to itself.
      double distance = std::fabs(luminance(entries[g].colour) - target);
      if (distance < best) {
        best = distance;
        greys[i] = static_cast<std::uint8_t>(g);
      }
    }
    if (entries[i].colour.a != 255) greys[i] = static_cast<std::uint8_t>(i);  // keep glass see-through
  }
}

bool Palette::has(char symbol) const {
  return symbol == kTransparent || bySymbol[static_cast<unsigned char>(symbol)] != 0;
}

std::uint8_t Palette::index(char symbol, const Origin& at) const {
  if (symbol == kTransparent) return 0;
  std::uint8_t found = bySymbol[static_cast<unsigned char>(symbol)];
  if (found == 0) throw ArtError(at, std::string("unknown palette char '") + symbol + "'");
  return found;
}

std::uint8_t Palette::named(std::string_view name, const Origin& at) const {
  for (std::size_t i = 1; i < entries.size(); ++i)
    if (entries[i].name == name) return static_cast<std::uint8_t>(i);
  throw ArtError(at, "the palette has no colour named '" + std::string(name) + "'");
}

}  // namespace art
