// A whole game World for tests: the engine's subsystems headless, every engine and game
// component registered, the build's assets, and a throwaway data folder for the save.
//
//   GameWorld g;                      // or GameWorld g(extraAssetsFolder)
//   g.load("Level1");
//   g.driver.hold(eng::Key::D, 1.0f);
//   g.driver.stepSeconds(2);
//   g.world.find("Player");
#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "game_registry.h"
#include "platform/engine.h"
#include "platform/headless.h"
#include "platform/log.h"
#include "platform/world.h"

namespace testing_support {

inline std::unique_ptr<eng::Registry> gameRegistry() {
  auto r = std::make_unique<eng::Registry>();
  eng::registerEngineComponents(*r);
  registerGameComponents(*r);
  return r;
}

class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() / ("sud-data-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::filesystem::path path;
};

// Game code keeps a few process-wide values (the shared variables, GameData::Data); a
// World per test and these resets keep tests independent.
void resetSharedState();

class GameWorld {
 public:
  // `dataDir` empty: a folder of its own, removed with it; else that folder (a game
  // started again on the same save).
  explicit GameWorld(std::string assetRoot = SUD_TEST_ASSETS, uint64_t seed = 1, std::filesystem::path dataDir = {})
      : dataPath(dataDir.empty() ? data.path : std::move(dataDir)),
        world(eng::WorldOptions{.assetRoot = std::move(assetRoot), .headless = true, .seed = seed}, gameRegistry()),
        driver(world) {
    eng::setLogQuiet(true);
    eng::installEngine(world, eng::EngineSetup{.dataDir = dataPath.string(), .adPlacements = {"rewardedVideo"}});
    eng::connectHeadlessDriver(world, driver);
    installGame(world);
  }
  ~GameWorld() { resetSharedState(); }  // the next test starts from the initial values
  void load(const std::string& scene) { world.loadScene(scene); }
  // Saves are written by a thread of their own: a test that looks at the folder waits
  // for what was saved to be on the disk.
  std::filesystem::path dataFile(const std::string& name) const {
    waitForSaves();
    return dataPath / name;
  }

  TempFolder data;  // first: it outlives the world, which may save at its end
  std::filesystem::path dataPath;
  eng::World world;
  eng::HeadlessDriver driver;

 private:
  static void installGame(eng::World& w);
  static void waitForSaves();
};

}  // namespace testing_support
