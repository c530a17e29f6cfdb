/*
 * Gathers the dump from the Variables values, the live GameData record and the world's objects,
 * and changes none of them. Each source fills its own key, so a dump taken before any GameData
 * exists simply lacks that key.
 */
#include "shared/game_state_dump.h"

#include "platform/layers.h"
#include "platform/object.h"
#include "platform/world.h"
#include "shared/background_music_controller.h"
#include "shared/game_data.h"
#include "shared/variables.h"

namespace {
// The track playing on "SoundControl" ("Levels01"), null when nothing plays.
nlohmann::json musicPlaying(eng::World& world) {
  eng::Object* sound = world.find("SoundControl");
  auto* music = sound ? sound->get<BackgroundMusicController>() : nullptr;
  std::optional<BackgroundMusicController::Track> track = music ? music->PlayingTrack() : std::nullopt;
  if (!track) return nullptr;
  std::string_view name = BackgroundMusicController::TrackObjectName(*track);
  // The prefix goes only when it stands at the very start: "AuLevels01" becomes "Levels01", and a
  // name without it passes unchanged.
  if (name.rfind("Au", 0) == 0) name.remove_prefix(2);
  return std::string(name);
}

nlohmann::json sceneObjects(eng::World& world) {
  nlohmann::json out = nlohmann::json::array();
  world.forEachObject([&](eng::Object& o) {
    eng::Vec3 p = o.position();
    nlohmann::json entry = {{"path", o.path()},
                            {"position", {p.x, p.y}},
                            {"layer", world.layers().name(o.layer())},
                            {"shown", o.activeInHierarchy()}};
    if (!o.templatePath().empty()) entry["template"] = o.templatePath();
    out.push_back(std::move(entry));
  });
  return out;
}
}  // namespace

nlohmann::json dumpGameState(eng::World& world) {
  nlohmann::json out;
  out["Variables"] = Variables::toJson();
  // The cast picks the overload for the saved record. Its ordered JSON turns into plain
  // nlohmann::json here, which sorts keys, so the record's field order is not kept.
  if (GameData::Data) out["GameData"] = toJson(static_cast<const PersistentData&>(*GameData::Data));
  out["music"] = musicPlaying(world);
  out["objects"] = sceneObjects(world);
  return out;
}
