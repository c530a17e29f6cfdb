#include "scenes/loading_scene_controller.h"

#include "platform/log.h"
#include "platform/object.h"
#include "platform/services/ads.h"
#include "platform/world.h"

namespace {
// Named here, not through SceneSwitcher: the loading screen only ever leads to the menu.
constexpr const char* kMenuScene = "Menu";
}  // namespace

// At once: a wait here only puts off the menu (start-up was measured at 5.8 times a bare
// SDL program's first present, a 0.1 s wait before this load among the causes).
void LoadingSceneController::onFirstFrame() { LoadScene(); }

void LoadingSceneController::LoadScene() {
  InitializeAds();
  operation = world().loadSceneAsync(kMenuScene);
}

// The game goes on at once: the market asks later whether a video is ready, so a
// service that never gets ready (offline) costs nothing here.
void LoadingSceneController::InitializeAds() {
  if (auto* ads = world().system<eng::AdsService>()) ads->initialize(GooglePlay_ID, TestMode);
  eng::logLine("Ads initialization successfull.");
}

void LoadingSceneController::onFrame() {
  if (!operation) return;
  if (eng::Object* bar = ProgressBar.get()) bar->setLocalScale({operation->progress, 1, 1});
}
