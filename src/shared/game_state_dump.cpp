#include "shared/game_state_dump.h"

#include "shared/game_data.h"
#include "shared/variables.h"

nlohmann::json dumpGameState(eng::World&) {
  nlohmann::json out;
  out["Variables"] = Variables::toJson();
  if (GameData::Data) out["GameData"] = toJson(static_cast<const PersistentData&>(*GameData::Data));
  return out;
}
