// The master palette: every pixel the tool writes is one of these colours.
// A palette file has one entry a line: `<char> <name> #RRGGBB[AA]`; '.' is
// reserved for transparency and '#' starts a comment line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "error.h"

namespace art {

struct Colour {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct PaletteEntry {
  char symbol = '.';
  std::string name;
  Colour colour;
};

// Index 0 is transparency; the other indices follow the file's order.
class Palette {
 public:
  static constexpr char kTransparent = '.';

  static Palette parse(std::string_view text, const std::string& file);

  std::uint8_t index(char symbol, const Origin& at) const;
  std::uint8_t named(std::string_view name, const Origin& at) const;
  bool has(char symbol) const;
  const PaletteEntry& entry(std::uint8_t index) const { return entries[index]; }
  std::size_t size() const { return entries.size(); }
  // The palette's grey whose brightness is closest to the colour at `index`.
  std::uint8_t greyOf(std::uint8_t index) const { return greys[index]; }

 private:
  void add(PaletteEntry entry, const Origin& at);
  void computeGreys();

  std::vector<PaletteEntry> entries;
  std::vector<std::uint8_t> bySymbol = std::vector<std::uint8_t>(256, 0);
  std::vector<std::uint8_t> greys;
};

}  // namespace art
