// Level scenes for the level tests: the shared level part (Prefabs/Levels/LevelTemplate)
// plus a small map of our own (walls, ground, a background and one enemy), offered to
// the world as scenes under level names, ahead of any other scene source.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game_setup.h"
#include "platform/engine.h"
#include "platform/headless.h"
#include "platform/log.h"
#include "platform/world.h"
#include "shared/game_data.h"
#include "support/game_world.h"
#include "support/temp_assets.h"

namespace level_test {

using nlohmann::json;

// The build's assets without one file (the menu scene, to play a build that has none):
// a folder of links to everything else.
class AssetsWithout {
 public:
  explicit AssetsWithout(const std::string& relativeFile) {
    namespace fs = std::filesystem;
    fs::path from = SUD_TEST_ASSETS, to = root.path;
    fs::path rest = relativeFile;
    for (auto part = rest.begin(); part != rest.end(); ++part) {
      for (const auto& entry : fs::directory_iterator(from))
        if (entry.path().filename() != *part) testing_support::linkTree(entry.path(), to / entry.path().filename());
      if (std::next(part) == rest.end()) break;
      from /= *part;
      to /= *part;
      fs::create_directory(to);
    }
  }
  std::string path() const { return root.path.string(); }

  // The build as it would be without a menu scene; made on first use, kept for the run.
  static std::string withoutMenu() {
    static const AssetsWithout assets("scenes/Menu.json");
    return assets.path();
  }

 private:
  testing_support::TempFolder root;
};

// A whole game world like testing_support::GameWorld, with a chosen screen size.
class LevelWorld {
 public:
  explicit LevelWorld(int screenWidth = 1280, int screenHeight = 720, const std::string& assetRoot = SUD_TEST_ASSETS)
      : world(eng::WorldOptions{.assetRoot = assetRoot, .headless = true, .screenWidth = screenWidth,
                                .screenHeight = screenHeight, .seed = 1},
              testing_support::gameRegistry()),
        driver(world) {
    eng::setLogQuiet(true);
    eng::installEngine(world, eng::EngineSetup{.dataDir = data.path.string(), .adPlacements = {"rewardedVideo"}});
    eng::connectHeadlessDriver(world, driver);
    testing_support::resetSharedState();
    prepareGameWorld(world);
  }
  // Saves are written by a thread of their own: wait for them before looking.
  std::filesystem::path saveFile() const {
    GameData::WaitForWriter();
    return data.path / "data.dat";
  }

  testing_support::TempFolder data;
  eng::World world;
  eng::HeadlessDriver driver;
};

// The map's walls: a left and right wall (1 unit wide, 20 high) and a ceiling.
struct MapShape {
  float leftWallX = -9;     // left edge at -9.5; the Hero starts at -9, outside it
  float rightWallX = 14;    // right edge at 14.5
  float ceilingY = 7;       // lower edge at 6.5
  float groundTop = -2.035f;  // where the Hero's feet rest at his start height
};

inline json box(const std::string& name, const std::string& layer, float x, float y, float w, float h) {
  return {{"name", name}, {"layer", layer}, {"position", {x, y, 0}},
          {"components", json::array({{{"type", "BoxCollider"}, {"size", {w, h}}}})}};
}

// One enemy as the level sees it: a parent tagged "EnemyParent" with its parts' sprites.
inline json enemyParent(const std::string& name, float x) {
  auto part = [](const std::string& n) {
    return json{{"name", n}, {"components", json::array({{{"type", "Sprite"},
                                                          {"picture", "Sprites/Characters/Zombie1/Idle_001"}}})}};
  };
  json bubble = part("Bubble");
  bubble["components"] = json::array();
  bubble["children"] = json::array({part("Body")});
  return {{"name", name}, {"tag", "EnemyParent"}, {"position", {x, 30, 0}},
          {"children", json::array({part("Enemy"), bubble, part("Rotating"), part("Dead")})}};
}

inline json mapObjects(const MapShape& m = {}) {
  float groundLeft = m.leftWallX - 6, groundRight = m.rightWallX + 12;
  return json::array({
      box("LevelSpliterLeft", "LevelSplitter", m.leftWallX, 0, 1, 20),
      box("LevelSpliterRight", "LevelSplitter", m.rightWallX, 0, 1, 20),
      box("LevelSpliterTop", "Platform", 0, m.ceilingY, 60, 1),
      box("Ground", "Platform", (groundLeft + groundRight) / 2, m.groundTop - 0.5f, groundRight - groundLeft, 1),
      {{"name", "ImgBackground"},
       {"components", json::array({{{"type", "Sprite"}, {"picture", "Sprites/Backgrounds/World1/background"},
                                    {"sortingOrder", -100}}})}},
      enemyParent("EnemyParent", 6),
  });
}

// The template's objects followed by the map's.
inline json levelScene(eng::World& world, const json& map) {
  json objects = world.resources().json("Prefabs/Levels/LevelTemplate").root["objects"];
  for (auto& o : map) objects.push_back(o);
  return {{"objects", objects}};
}

// Offers `scene` under `name`, before every other source of scenes.
inline void addScene(eng::World& world, const std::string& name, json scene) {
  auto doc = std::make_shared<json>(std::move(scene));
  auto exists = [name](eng::World&, const std::string& n) { return n == name; };
  auto load = [name, doc](eng::World& w, const std::string&) -> const eng::JsonDocument& {
    return w.resources().addGenerated("TestScenes/" + name, name + ".json", *doc);
  };
  world.sceneSources.insert(world.sceneSources.begin(), eng::SceneSource{exists, load});
}

// A scene of one empty object, standing in for the menu.
inline void addMenu(eng::World& world) {
  addScene(world, "Menu", {{"objects", json::array({{{"name", "MenuRoot"}}})}});
}

// The path of a level screen's button by its name; the touch buttons sit in two pads.
inline std::string levelButtonPath(const std::string& name) {
  std::string path = "LevelScreen/Controls/Buttons/";
  if (name == "BtnLeft" || name == "BtnRight") path += "LeftPad/";
  if (name == "BtnFire" || name == "BtnJumb") path += "RightPad/";
  return path + name;
}

inline void addLevel(eng::World& world, int level, const MapShape& m = {}) {
  addScene(world, "Level" + std::to_string(level), levelScene(world, mapObjects(m)));
}

}  // namespace level_test
