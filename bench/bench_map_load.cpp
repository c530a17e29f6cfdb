// Loading a tile map as a scene: a checkerboard of N x N cells, the worst case for the
// collider merge (every solid cell is a box of its own), read, turned into scene data
// and built with its colliders in the physics, up to its first frame. Its time grows
// with the cells.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/tilemap/tiled_map.h"
#include "platform/tilemap/tilemap.h"
#include "platform/tilemap/tilemap_scene.h"
#include "platform/world.h"

namespace {

using json = nlohmann::json;

class CheckerboardAssets {
 public:
  explicit CheckerboardAssets(int n) {
    dir = std::filesystem::temp_directory_path() / ("sud-bench-map-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir / "levels");
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    IMG_SavePNG(sheet, (dir / "levels" / "sheet.png").string().c_str());
    SDL_FreeSurface(sheet);
    std::ofstream(dir / "layers.json") << R"({"layers": [{"name": "Default"}, {"name": "Platform"}]})";
    json data = json::array();
    for (int row = 0; row < n; ++row)
      for (int column = 0; column < n; ++column) data.push_back((row + column) % 2 ? 1 : 0);
    json map = {{"type", "map"}, {"orientation", "orthogonal"}, {"infinite", false}, {"width", n}, {"height", n},
                {"tilewidth", 32}, {"tileheight", 32},
                {"tilesets", {{{"firstgid", 1}, {"name", "t"}, {"image", "sheet.png"}, {"tilewidth", 32},
                               {"tileheight", 32}, {"tilecount", 1}, {"columns", 1}}}},
                {"layers", {{{"type", "tilelayer"}, {"name", "Ground"}, {"width", n}, {"height", n},
                             {"properties", {{{"name", "layer"}, {"type", "string"}, {"value", "Platform"}}}},
                             {"data", data}}}}};
    std::ofstream(dir / "levels" / "Board.tmj") << map.dump();
  }
  ~CheckerboardAssets() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

std::unique_ptr<eng::World> boardWorld(const CheckerboardAssets& assets) {
  auto world = std::make_unique<eng::World>(eng::WorldOptions{.assetRoot = assets.dir.string(), .headless = true},
                                            std::make_unique<eng::Registry>());
  eng::registerPhysicsComponents(world->registry());
  eng::registerRenderComponents(world->registry());
  eng::registerTilemapComponents(world->registry());
  world->addSystem(eng::makePhysics(*world));
  eng::installRender(*world);
  // The map is read and composed as the level loader does it, when the scene is asked for.
  world->sceneSources.push_back({[](eng::World&, const std::string& name) { return name == "Board"; },
                                 [](eng::World& w, const std::string&) -> const eng::JsonDocument& {
                                   eng::TiledMap map = eng::readTiledMap(w.resources(), "levels/Board");
                                   json scene = {{"objects", {eng::tileLayerObject(map, map.tileLayers[0], {})}}};
                                   return w.resources().addGenerated("levels/Board (scene)", map.file,
                                                                     std::move(scene));
                                 }});
  return world;
}

// A fresh World loads the map and runs its first frame.
void BM_CheckerboardMapLoad(benchmark::State& state) {
  const int n = int(state.range(0));
  CheckerboardAssets assets(n);
  for (auto _ : state) {
    state.PauseTiming();
    auto world = boardWorld(assets);
    state.ResumeTiming();
    world->loadScene("Board");
    world->frame(eng::Time::kFixedStep);
    benchmark::DoNotOptimize(world->find("Ground"));
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["cells"] = double(n) * n;
  state.SetComplexityN(int64_t(n) * n);
}
BENCHMARK(BM_CheckerboardMapLoad)->RangeMultiplier(2)->Range(32, 256)->Unit(benchmark::kMillisecond)->Complexity();

// The scene loaded again over itself, as after the Hero's death: the old one goes, the new
// one comes, one frame runs.
void BM_CheckerboardMapReload(benchmark::State& state) {
  const int n = int(state.range(0));
  CheckerboardAssets assets(n);
  auto world = boardWorld(assets);
  world->loadScene("Board");
  world->frame(eng::Time::kFixedStep);
  for (auto _ : state) {
    world->loadScene("Board");
    world->frame(eng::Time::kFixedStep);
  }
  state.counters["cells"] = double(n) * n;
  state.SetComplexityN(int64_t(n) * n);
}
BENCHMARK(BM_CheckerboardMapReload)->RangeMultiplier(2)->Range(32, 256)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
