#include "game_setup.h"

#include "platform/object.h"
#include "platform/world.h"
#include "scenes/level_loader.h"
#include "shared/game_data.h"
#include "ui/level_ui_controller.h"

namespace {
// A game the player has turned away from stands still: the window losing its focus pauses
// a level as its pause button does. Going to the background (a phone's home button) also
// writes the save, and returns only once it is written, since the system may end an app
// it has put away without another word.
void pauseWhenAway(eng::World& world) {
  world.onFocusLost([&world](bool background) {
    if (background && GameData::Data) {
      GameData::Data->Save();
      GameData::WaitForWriter();
    }
    world.forEachObject([](eng::Object& o) {
      if (!o.activeInHierarchy()) return;
      if (auto* controls = o.get<LevelUIController>()) controls->PauseNow();
    });
  });
}
}  // namespace

void prepareGameWorld(eng::World& world) {
  // "Level1" .. "Level40" are composed from their maps and the shared level part.
  installLevelLoader(world);
  pauseWhenAway(world);
}
