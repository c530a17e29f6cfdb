// The game's component classes, by the names scenes and templates use for them.
#pragma once

#include "platform/registry.h"

void registerGameComponents(eng::Registry& registry);
