// The command line: play, a headless run, the save inspector. Everything else lives in
// the engine (src/platform/app) and the game's components.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

// On Android this renames main to SDL_main, which SDL's activity calls; elsewhere it
// changes nothing.
#include <SDL_main.h>

#include "bot/player_bot.h"
#include "game_registry.h"
#include "game_setup.h"
#include "platform/app.h"
#include "platform/asset_check.h"
#include "scenes/level_check.h"
#include "shared/game_state_dump.h"
#include "shared/save_tool.h"

// The first argument picks the mode. The save, check, help and version modes return before
// parseRunOptions runs, and their words are compared here only in first place.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "save") {
    return runSaveTool(std::vector<std::string>(args.begin() + 1, args.end()), std::cin, std::cout, std::cerr);
  }
  if (!args.empty() && (args[0] == "check-levels" || args[0] == "check-assets")) {
    std::vector<std::string> checkArgs(args.begin() + 1, args.end());
    // An --assets given by the user wins. Otherwise the default root goes in front of the rest, so
    // "check-levels x" runs with --assets, the root, then x.
    if (std::find(checkArgs.begin(), checkArgs.end(), "--assets") == checkArgs.end()) {
      checkArgs.insert(checkArgs.begin(), {"--assets", eng::defaultAssetRoot(argv[0])});
    }
    return args[0] == "check-levels" ? runLevelCheck(checkArgs, std::cout, std::cerr)
                                     : eng::runAssetCheck(checkArgs, std::cout, std::cerr);
  }
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << eng::usageText();
    return eng::kExitOk;
  }
  if (!args.empty() && args[0] == "--version") {
    std::cout << "sudsword " << SUD_VERSION << "\n";
    return eng::kExitOk;
  }
  std::string error;
  auto options = eng::parseRunOptions(args, error);
  // A usage error prints to stderr and returns its own exit code, while help that was asked for
  // goes to stdout and counts as success.
  if (!options) {
    std::cerr << "sudsword: " << error << "\n" << eng::usageText();
    return eng::kExitUsage;
  }
  // Filled in after parsing, so an asset root given on the command line is kept.
  if (options->assetRoot.empty()) options->assetRoot = eng::defaultAssetRoot(argv[0]);
  eng::GameHooks hooks;
  hooks.registerComponents = registerGameComponents;
  hooks.adPlacements = {"rewardedVideo"};
  hooks.firstScenes = {"Loading", "Level1", "Sandbox"};
  hooks.dumpState = [](eng::World& world) {
    nlohmann::json state = dumpGameState(world);
    // The Autoplay entry is added only when the world has a PlayerBot, and noteScene gets the
    // world before the report is read.
    if (auto* player = world.system<bot::PlayerBot>()) {
      player->noteScene(world);
      state["Autoplay"] = player->report();
    }
    return state;
  };
  hooks.worldReady = [](eng::World& world, const eng::RunOptions& o) {
    prepareGameWorld(world);
    if (o.autoplay) bot::installPlayerBot(world);
  };
  return eng::runGame(*options, hooks);
}
