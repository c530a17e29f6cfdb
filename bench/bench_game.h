// What the game benchmarks share: a whole game World as `sudsword` makes one (in a window
// or headless), a throwaway data folder, and a level's bodies built again in a bare Box2D
// world for the floors.
#pragma once

#include <box2d/box2d.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "game_registry.h"
#include "game_setup.h"
#include "platform/engine.h"
#include "platform/world.h"

namespace bench {

class DataFolder {
 public:
  DataFolder() : path(std::filesystem::temp_directory_path() / ("sud-bench-" + std::to_string(std::random_device{}()))) {}
  ~DataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  std::filesystem::path path;
};

inline std::unique_ptr<eng::World> makeGame(const DataFolder& data, eng::WorldOptions options) {
  auto registry = std::make_unique<eng::Registry>();
  eng::registerEngineComponents(*registry);
  registerGameComponents(*registry);
  options.assetRoot = SUD_TEST_ASSETS;
  auto world = std::make_unique<eng::World>(std::move(options), std::move(registry));
  eng::installEngine(*world, {.dataDir = data.path.string(), .adPlacements = {"rewardedVideo"}});
  prepareGameWorld(*world);
  return world;
}

// Windows need a display; without one SDL's dummy video driver draws into memory.
inline void useDummyVideoWithoutADisplay() {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
}

// Every body and shape of `from` made again in `to`, as a bare program would make them.
inline void copyBodies(b2World& from, b2World& to) {
  for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.fixedRotation = b->IsFixedRotation();
    def.gravityScale = b->GetGravityScale();
    def.linearVelocity = b->GetLinearVelocity();
    b2Body* copy = to.CreateBody(&def);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.density = f->GetDensity();
      fd.friction = f->GetFriction();
      fd.isSensor = f->IsSensor();
      copy->CreateFixture(&fd);
    }
  }
}

}  // namespace bench
