// The commands of an `image` block. Each command draws on the canvas or
// replaces the whole picture (flip, grey, bubble ...).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "image.h"
#include "palette.h"
#include "program.h"

namespace art {

// Where `put ... as LABEL` left each placed piece's points.
using Labels = std::map<std::string, std::map<std::string, Point>>;

struct Canvas {
  Image image;
  Labels labels;
};

// The words of one command after its name: positional words in order, and
// name=value options in any place.
class Args {
 public:
  Args(const Command& command, const Palette& palette);

  const Origin& origin() const { return at; }
  bool more() const;
  std::string word(const char* what);
  int integer(const char* what);
  std::uint8_t colour(const char* what);
  Point pair(const char* what);
  Point size(const char* what);
  Point position(const Labels& labels);
  bool flag(const std::string& name);
  // The word after `keyword` ("as LABEL"), or empty when the keyword is absent.
  std::string after(const std::string& keyword);
  bool has(const std::string& name) const { return options.count(name) != 0; }
  std::string option(const std::string& name, const std::string& fallback);
  int intOption(const std::string& name, int fallback);
  std::uint8_t colourOption(const std::string& name);
  ColourMap colourMap(const std::string& spec);
  void finish();

 private:
  Origin at;
  const Palette& palette;
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;
  std::size_t next = 0;
  std::vector<bool> used;
};

using ImageSource = std::function<const Image&(const std::string& name, const Origin& at)>;

void runCommand(const Command& command, Canvas& canvas, const Palette& palette, const ImageSource& images);

}  // namespace art
