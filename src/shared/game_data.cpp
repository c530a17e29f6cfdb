#include "shared/game_data.h"

#include "platform/file_io.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/services/data_folder.h"
#include "platform/world.h"

void GameData::onCreate() {
  if (Data && Data != this) {
    // A later scene brought its own copy; the first one stays in charge.
    object().destroy();
    return;
  }
  object().keepAcrossScenes();
  Data = this;
  Load();
}

void GameData::onDestroy() {
  if (Data == this) Data = nullptr;
}

std::filesystem::path GameData::filePath() const {
  auto* folder = world().system<eng::DataFolder>();
  return folder ? folder->path(kFileName) : std::filesystem::path(kFileName);
}

void GameData::Load() {
  // A game killed mid-save leaves its half-written temporary file; nothing else uses them.
  if (int stale = eng::removeStaleTemporaries(filePath()); stale > 0)
    eng::logLine("Removed " + std::to_string(stale) + " temporary file(s) left by an interrupted save");
  LoadResult r = loadPersistentData(filePath());
  record() = std::move(r.data);
  refusedReason_ = r.status == LoadStatus::Refused ? r.reason : std::string();
  if (r.status == LoadStatus::Refused) eng::logError("The saved game was not read: " + r.reason);
  for (const std::string& name : repairItems(record()))
    eng::logLine("The saved game holds an item \"" + name + "\" that is no potion left to run; it is skipped");
}

void GameData::Save() {
  // A failed write keeps the previous file whole; the player is not told, the log is.
  try {
    savePersistentData(filePath(), *this);
  } catch (const std::exception& e) {
    eng::logError(std::string("The game could not be saved: ") + e.what());
  }
}

void GameData::ResetAll() {
  resetAll(record());
  Save();
}

void GameData::ResetWhenDying() {
  resetWhenDying(record());
  Save();
}
