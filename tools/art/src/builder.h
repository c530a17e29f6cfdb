// Turns definitions into pictures, on demand and once each: a picture is
// built when something asks for it, after the pictures it is made from.
#pragma once

#include <map>
#include <string>

#include "image.h"
#include "palette.h"
#include "program.h"

namespace art {

class Builder {
 public:
  Builder(const Program& program, const Palette& palette);

  // The finished picture of a definition; `wantedAt` names who asked, for the
  // error when there is no such picture.
  const Image& image(const std::string& name, const Origin& wantedAt);
  const Palette& colours() const { return palette; }

 private:
  Image build(const Definition& definition);

  const Program& program;
  const Palette& palette;
  std::map<std::string, Image> done;
  std::map<std::string, bool> building;
};

}  // namespace art
