// Internal: the handlers behind the command names of an `image` block.
#pragma once

#include <map>
#include <string>

#include "commands.h"

namespace art {

using Handler = void (*)(Args& args, Canvas& canvas, const Palette& palette, const ImageSource& images);
using HandlerTable = std::map<std::string, Handler>;

void addDrawCommands(HandlerTable& table);
void addPictureCommands(HandlerTable& table);

}  // namespace art
