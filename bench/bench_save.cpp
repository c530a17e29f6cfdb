// Saving and loading a full saved game (40 levels, the market's level 0 entry
// and three potions): the encoding alone, and with the file, where a save
// also flushes the file and its folder to the disk. The game saves every
// second while a potion runs, on the main thread.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "shared/persistent_data.h"

namespace {

namespace fs = std::filesystem;

PersistentData fullSave() {
  PersistentData d;
  d.IsIntroDisplayed = true;
  for (int level = 1; level <= 40; ++level) {
    d.LevelsCompletedWithCoins.set(level, *eng::Decimal::parse("1.1") * level);
  }
  d.LevelsCompletedWithCoins.set(0, *eng::Decimal::parse("7.5"));
  d.Items.set("HastePotion", 0.016666668F);
  d.Items.set("SpeedPotion", 0.65F);
  d.Items.set("LongShotPotion", 1);
  d.ShootInterval = 0.2F;
  d.MoveSpeed = 4;
  d.BubbleDistance = 0.65F;
  d.Lives = 1;
  return d;
}

// A folder of its own beside the benchmark's working files, removed at the end.
class BenchFolder {
 public:
  BenchFolder() : dir(fs::temp_directory_path() / ("sudsword-bench-save-" + std::to_string(::getpid()))) {
    fs::create_directories(dir);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  ~BenchFolder() { fs::remove_all(dir); }
  fs::path file() const { return dir / "data.dat"; }

 private:
  fs::path dir;
};

void encodeFull(benchmark::State& state) {
  const PersistentData data = fullSave();
  for (auto _ : state) {
    benchmark::DoNotOptimize(encodePersistentData(data));
  }
}

void decodeFull(benchmark::State& state) {
  const auto bytes = encodePersistentData(fullSave());
  for (auto _ : state) {
    benchmark::DoNotOptimize(decodePersistentData(bytes));
  }
}

void saveFull(benchmark::State& state) {
  const BenchFolder folder;
  const PersistentData data = fullSave();
  for (auto _ : state) {
    savePersistentData(folder.file(), data);
  }
}

void loadFull(benchmark::State& state) {
  const BenchFolder folder;
  savePersistentData(folder.file(), fullSave());
  for (auto _ : state) {
    LoadResult loaded = loadPersistentData(folder.file());
    if (loaded.status != LoadStatus::Loaded) {
      state.SkipWithError(loaded.reason.c_str());
      break;
    }
    benchmark::DoNotOptimize(loaded);
  }
}

constexpr int kRepetitions = 5;

}  // namespace

BENCHMARK(encodeFull)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(decodeFull)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(saveFull)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(loadFull)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
