// The game's shared state as one JSON object, for `--dump-state`.
#pragma once

#include <nlohmann/json.hpp>

namespace eng {
class World;
}

// {"Variables": {"Player": {...}, "Levels": {...}, ...}, "GameData": <the save record>,
//  "music": "Levels01" (the track playing on "SoundControl", or null),
//  "objects": [{"path": "Zombie1/Enemy", "template": "Prefabs/...", "position": [x, y],
//               "layer": "Enemy", "shown": true}, ...]}   ("template" only for an object
// made from one). The saved record appears once a GameData object exists.
nlohmann::json dumpGameState(eng::World& world);
