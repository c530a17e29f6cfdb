// Facts about the running application and the device: the version string, quitting, the
// screen's sleep setting and the screen size.
//
// Install:  world.addSystem(std::make_unique<eng::AppFacts>(world));
// Found by: world().system<eng::AppFacts>()
#pragma once

#include <string>

#include "platform/render/graphics.h"
#include "platform/world.h"

namespace eng {

class AppFacts : public Subsystem {
 public:
  explicit AppFacts(World& world) : world_(world) {}

  // The build's version ("0.1.0"), from the project version.
  static std::string version();
  // Ends the run after this frame.
  void quit() { world_.quit(); }
  // true: the screen does not dim or lock while the game runs (SDL's screen saver
  // switch, which keeps a phone's screen on). Headless runs only record it.
  void keepAwake(bool on);
  bool keepingAwake() const { return awake_; }
  // The window's size in pixels, or the fixed screen size of a headless run.
  PixelSize screenSize() const;

 private:
  World& world_;
  bool awake_ = false;
};

}  // namespace eng
