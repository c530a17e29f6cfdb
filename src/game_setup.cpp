#include "game_setup.h"

#include "platform/object.h"
#include "platform/world.h"
#include "scenes/level_loader.h"
#include "shared/game_data.h"
#include "shared/variables.h"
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
// The level most likely loaded next is made ready while the player is elsewhere: after a
// level the one that follows it, after any other scene the current one. Its first load is
// then as quick as a reload, and its sounds are in memory before the first shot.
void prepareNextLevel(eng::World& world) {
  world.onSceneLoaded([&world](const std::string& scene) {
    int played = LevelNumberOf(scene);
    // What the Hero's first shot makes: the small bubble and the big one it grows into.
    if (played > 0)
      for (const char* made : {"Prefabs/Objects/SmallBubble", "Prefabs/Objects/BigBubble"}) world.preloadTemplate(made);
    std::string next = "Level" + std::to_string(played > 0 ? played + 1 : Variables::Levels::CurrentLevel);
    if (world.sceneExists(next)) world.prepareAhead(next);
  });
}
}  // namespace

void prepareGameWorld(eng::World& world) {
  // "Level1" .. "Level40" are composed from their maps and the shared level part.
  installLevelLoader(world);
  pauseWhenAway(world);
  prepareNextLevel(world);
}
