// Saving and loading a full saved game (40 levels, the market's level 0 entry
// and three potions): the encoding alone, and with the file, where a save
// also flushes the file and its folder to the disk. The game saves every
// second while a potion runs.
//
// A save's cost on the main thread is the encoding and the hand-over to the
// writer thread (saveHandOver, as GameData::Save does it), timed save by save
// for its 99th percentile (p99_us), with the writer busy writing the earlier
// saves meanwhile. Its floors, in the same run: the encoding alone
// (encodeFull), the least a save can cost the main thread; and the durable
// write itself, bare system calls (durableWriteFloor), which the main thread
// paid for every save before (saveFull) and the writer pays now
// (saveDurable: hand-over, then wait until it is on the disk).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_writer.h"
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

// Each iteration's own time, for the percentiles Google Benchmark does not keep.
class Samples {
 public:
  void add(std::chrono::steady_clock::duration d) { us.push_back(std::chrono::duration<double, std::micro>(d).count()); }
  void report(benchmark::State& state) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    const auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<std::size_t>(q * us.size()))]; };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = us.back();
  }

 private:
  std::vector<double> us;
};

// The main thread's part of a save. state.range(0) is the pause between saves in
// microseconds: 0 saves back to back (the writer always busy, most saves replacing a
// waiting one), 1000 about as often as the writer can keep up with here.
void saveHandOver(benchmark::State& state) {
  const BenchFolder folder;
  const PersistentData data = fullSave();
  const auto pause = std::chrono::microseconds(state.range(0));
  eng::FileWriter writer;
  Samples samples;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(writer.takeResult());
    writer.write(folder.file(), encodePersistentData(data));
    const auto spent = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(std::chrono::duration<double>(spent).count());
    samples.add(spent);
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
  }
  writer.wait();
  samples.report(state);
  state.counters["written"] = static_cast<double>(writer.handedOver() - writer.replaced());
}

// A save until it is on the disk, through the writer.
void saveDurable(benchmark::State& state) {
  const BenchFolder folder;
  const PersistentData data = fullSave();
  eng::FileWriter writer;
  for (auto _ : state) {
    writer.write(folder.file(), encodePersistentData(data));
    writer.wait();
  }
}

// The same bytes made durable with bare system calls: a new file written and
// flushed, renamed over the old one, the folder flushed.
void durableWriteFloor(benchmark::State& state) {
  const BenchFolder folder;
  const auto bytes = encodePersistentData(fullSave());
  const std::string temp = (folder.file().parent_path() / ".floor").string();
  const std::string dir = folder.file().parent_path().string();
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), folder.file().c_str()) != 0) {
      state.SkipWithError("the floor's write failed");
      break;
    }
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

constexpr int kRepetitions = 5;

}  // namespace

BENCHMARK(encodeFull)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(decodeFull)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(saveFull)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(loadFull)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
// A fixed count: the time counted is the main thread's, a sliver of the run's.
BENCHMARK(saveHandOver)->Arg(0)->Arg(1000)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(saveDurable)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(durableWriteFloor)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
