// The parsed art sources: grids, composed images and animation clips.
//
//   part NAME [point=X,Y ...]          a pixel grid, one row a line, until `end`
//   image NAME WxH [| cmd | cmd ...]    a blank canvas and the commands that fill it
//   image NAME from BASE [| cmd ...]    a copy of another picture, then commands
//   clip ANIMATION CLIP fps=N loop|once FRAME ...
//
// A picture whose name starts with "Sprites/" is written out as NAME.png;
// every other name is a building block only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "image.h"
#include "palette.h"
#include "source.h"

namespace art {

struct Command {
  std::vector<std::string> words;
  Origin origin;
};

struct Definition {
  enum class Kind { Grid, Canvas };
  Kind kind = Kind::Grid;
  std::string name;
  Origin origin;
  Image grid;                 // Grid: the pixels as drawn, with their points
  int width = 0, height = 0;  // Canvas from a size
  std::string base;           // Canvas from another picture
  std::vector<Command> commands;

  bool isOutput() const;
};

struct Clip {
  std::string animation;
  std::string name;
  int fps = 0;
  bool loop = true;
  std::vector<std::string> frames;
  Origin origin;
};

struct Program {
  std::vector<Definition> definitions;
  std::map<std::string, std::size_t> byName;
  std::vector<Clip> clips;

  const Definition* find(const std::string& name) const;
};

Program parseProgram(const std::vector<Line>& lines, const Palette& palette);

// Shared argument readers: every one names the origin on a bad value.
int parseInt(const std::string& text, const Origin& at);
Point parsePair(const std::string& text, const Origin& at);      // "X,Y"
Point parseSize(const std::string& text, const Origin& at);      // "WxH"

}  // namespace art
