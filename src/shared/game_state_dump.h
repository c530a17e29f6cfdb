// The game's shared state as one JSON object, for `--dump-state`.
#pragma once

#include <nlohmann/json.hpp>

namespace eng {
class World;
}

// {"Variables": {"Player": {...}, "Levels": {...}, ...}, "GameData": <the save record>}
// The saved record appears once a GameData object exists.
nlohmann::json dumpGameState(eng::World& world);
