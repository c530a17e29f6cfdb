// Putting the engine together: the subsystems a World needs, in the order they draw,
// and the two ways of running it (headless driver, desktop window).
#pragma once

#include <string>
#include <vector>

namespace eng {

class World;
class HeadlessDriver;

struct EngineSetup {
  std::string dataDir;  // empty: the per-user preference folder
  std::vector<std::string> adPlacements;  // the rewarded-video placements the game shows
};

// The data folder's note of which renderer draws best on this machine.
inline constexpr const char* kRendererMemoFile = "renderer.txt";

// Installs physics, drawing, screen UI, sound and the services (ads, analytics, data
// folder, app facts) on a new World. Headless worlds get the same subsystems without
// window or audio device.
void installEngine(World& world, const EngineSetup& setup);

// Lets a headless driver click, press and release screen buttons through the UI.
void connectHeadlessDriver(World& world, HeadlessDriver& driver);

// A picture of the window taken once the run's clock (which goes on while the game is
// paused) reaches `seconds`.
struct TimedScreenshot {
  double seconds = 0;
  std::string file;
};

struct DesktopRun {
  std::string inputFile;   // a script played on top of the player's input
  std::string recordFile;  // what the player did, written at exit
  std::string untilScene;
  double seconds = -1;     // < 0: until the player quits
  std::vector<TimedScreenshot> screenshots;
};

// Opens the window and runs frames until the player quits; returns the exit code.
int runDesktop(World& world, const DesktopRun& run);

}  // namespace eng
