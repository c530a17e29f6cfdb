// Running the game from the command line: options, the headless run and the window run.
// main.cpp stays thin: it hands the game's component registration and state dump here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace eng {

class World;

struct RunOptions {
  bool headless = false;
  bool autoplay = false;      // --autoplay: the game's own player bot plays
  std::string scene;          // empty: the game's first scene
  double seconds = -1;        // headless run length; < 0: until the game quits (window) or 60 s
  std::string inputFile;      // --input: timed input script
  std::string recordFile;     // --record: write what the player did
  std::string untilScene;     // --until-scene: stop with 0 once it has loaded, 3 if time runs out
  std::string dumpStateFile;  // --dump-state: JSON of the scene and shared state at exit
  std::string dataDir;        // --data-dir: the save folder instead of the per-user one
  std::string assetRoot;      // --assets: instead of <executable folder>/assets
  uint64_t seed = 0;
  bool seedGiven = false;
  int screenWidth = 1280;
  int screenHeight = 720;
  RendererChoice renderer = RendererChoice::Auto;  // --renderer software|gpu
  std::vector<TimedScreenshot> screenshots;        // --screenshot T FILE, any number of them
};

// Exit codes of a run.
constexpr int kExitOk = 0;
constexpr int kExitError = 1;
constexpr int kExitUsage = 2;
constexpr int kExitSceneNotReached = 3;

std::string usageText();
// Parses the words after the program name; on a bad option returns nullopt and says why.
std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& error);
// The asset folder next to the executable.
std::string defaultAssetRoot(const char* argv0);

struct GameHooks {
  std::function<void(Registry&)> registerComponents;
  // The rewarded-video placements the game shows.
  std::vector<std::string> adPlacements;
  // Scenes to try, in order, when none is given.
  std::vector<std::string> firstScenes;
  // Called once the World and its subsystems exist, before the first scene loads.
  std::function<void(World&, const RunOptions&)> worldReady;
  // The game's shared state for --dump-state (each group by member name, the save).
  std::function<nlohmann::json(World&)> dumpState;
};

int runGame(const RunOptions& options, const GameHooks& hooks);

}  // namespace eng
