#include "platform/engine.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "platform/audio/audio.h"
#include "platform/headless.h"
#include "platform/input_script.h"
#include "platform/log.h"
#include "platform/physics/physics.h"
#include "platform/render/desktop_loop.h"
#include "platform/render/render.h"
#include "platform/services/local_ads.h"
#include "platform/services/analytics.h"
#include "platform/services/app_facts.h"
#include "platform/services/data_folder.h"
#include "platform/ui/ui.h"
#include "platform/world.h"

namespace eng {

void installEngine(World& world, const EngineSetup& setup) {
  // Order matters: it is the order of each frame's hooks, and of drawing (world, then
  // the screen UI, then the services' overlays).
  world.addSystem(makePhysics(world));
  auto dataFolder = std::make_unique<DataFolder>(setup.dataDir);  // the window keeps a note in it
  installRender(world, dataFolder->path(kRendererMemoFile));
  world.addSystem(std::make_unique<Ui>(world));
  world.addSystem(std::make_unique<Audio>(world));
  auto& folder = world.addSystem(std::move(dataFolder));
  world.addSystem(std::make_unique<LocalAnalytics>(folder));
  world.addSystem(std::make_unique<AppFacts>(world));
  // Last, so its overlay draws over everything and takes the touches first.
  world.addSystem(std::make_unique<LocalAdsService>(world, setup.adPlacements));
}

void connectHeadlessDriver(World& world, HeadlessDriver& driver) {
  Ui* ui = world.system<Ui>();
  if (!ui) return;
  driver.clickButton = [ui](Object& o) { ui->click(o); };
  driver.pressButton = [ui](Object& o) { ui->press(o); };
  driver.releaseButton = [ui](Object& o) { ui->release(o); };
}

namespace {

// A new file in the data folder for F12: screenshot-<date>-<time>.png, numbered on when
// several come in one second.
std::filesystem::path screenshotFile(const std::filesystem::path& folder) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path file = folder / ("screenshot-" + std::string(stamp) + ".png");
  for (int n = 2; std::filesystem::exists(file); ++n)
    file = folder / ("screenshot-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  return file;
}

// Records the player's keys and the screen buttons his touches land on, as an input
// script. A touch is written as the press and release of the button it hit, which
// replays a click and a hold alike.
class Recording {
 public:
  Recording(World& world, std::string file) : world_(world), file_(std::move(file)) {}
  void event(const FedEvent& e) {
    uint64_t frame = world_.time.frameCount;  // the frame about to read this input
    switch (e.kind) {
      case FedEvent::Kind::KeyDown: recorder_.keyDown(frame, e.key); break;
      case FedEvent::Kind::KeyUp: recorder_.keyUp(frame, e.key); break;
      case FedEvent::Kind::Pointer: pointer(frame, e.pointer); break;
    }
  }
  void write() {
    std::ofstream out(file_);
    out << "# replay with: sudsword --input " << file_ << " --seed " << world_.options().seed << "\n";
    out << recorder_.text(world_.time.frameCount);
    if (!out) logError("The input recording could not be written to " + file_);
  }

 private:
  void pointer(uint64_t frame, const PointerEvent& p) {
    Ui* ui = world_.system<Ui>();
    if (!ui) return;
    if (p.phase == PointerPhase::Down) {
      // The button the touch reached, not the picture or caption on it.
      if (Button* hit = ui->buttonAt(p.screen)) {
        down_[p.finger] = hit->object().name();
        recorder_.buttonDown(frame, hit->object().name());
      }
    } else if (p.phase == PointerPhase::Up) {
      auto it = down_.find(p.finger);
      if (it == down_.end()) return;
      recorder_.buttonUp(frame, it->second);
      down_.erase(it);
    }
  }
  World& world_;
  std::string file_;
  InputRecorder recorder_;
  std::map<int64_t, std::string> down_;
};

}  // namespace

int runDesktop(World& world, const DesktopRun& run) {
  Graphics* graphics = world.system<Graphics>();
  if (!graphics) throw std::runtime_error("the window needs the drawing subsystem");
  DesktopLoop loop(world, *graphics);

  std::unique_ptr<Recording> recording;
  if (!run.recordFile.empty()) {
    recording = std::make_unique<Recording>(world, run.recordFile);
    loop.onInputEvent() = [&](const FedEvent& e) { recording->event(e); };
  }
  // A script plays on top of the player's input, on the same frames as headless.
  HeadlessDriver script(world);
  connectHeadlessDriver(world, script);
  if (!run.inputFile.empty()) {
    script.play(InputScript::load(run.inputFile));
    loop.beforeFrame = [&](float) { script.feedDue(); };
  }

  // Recorded and scripted runs advance 1/60 s a frame, as headless runs do, so that what
  // was played replays exactly.
  if (recording || !run.inputFile.empty()) loop.fixedFrameSeconds = HeadlessDriver::kFrameSeconds;
  uint64_t frameLimit = run.seconds >= 0 ? frameOfSeconds(run.seconds) : UINT64_MAX;
  uint64_t firstFrame = world.time.frameCount;
  std::vector<TimedScreenshot> shots = run.screenshots;
  DataFolder* folder = world.system<DataFolder>();
  int code = 0;
  while (loop.runOnce()) {
    // Each is saved as the next frame is shown.
    std::erase_if(shots, [&](const TimedScreenshot& s) {
      if (world.time.unscaledTime < s.seconds) return false;
      graphics->requestScreenshot(s.file);
      return true;
    });
    if (world.input.pressed(Key::F12) && folder) graphics->requestScreenshot(screenshotFile(folder->folder()).string());
    if (!run.untilScene.empty() && world.sceneName() == run.untilScene) break;
    if (world.time.frameCount - firstFrame >= frameLimit) {
      if (!run.untilScene.empty()) code = 3;
      break;
    }
  }
  if (recording) recording->write();
  return code;
}

}  // namespace eng
