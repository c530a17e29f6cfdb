// The first scene of the game: on its first frame it starts the rewarded-video service,
// then loads the main menu in the background while the progress bar grows across the screen.
#pragma once

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"

namespace eng {
class Object;
struct SceneLoad;
}  // namespace eng

class LoadingSceneController : public eng::Component {
 public:
  // The bar whose horizontal scale shows the load progress.
  eng::Ref<eng::Object> ProgressBar;
  // The game's identifier at the ads service and its test-mode flag: settings of the build.
  std::string GooglePlay_ID = SUD_ADS_GAME_ID;
  bool TestMode = SUD_ADS_TEST_MODE;

  void LoadScene();
  void InitializeAds();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("ProgressBar", &C::ProgressBar, "the bar scaled across by the load progress");
    c.field("TestMode", &C::TestMode, "ask the ads service for test videos");
    c.op("LoadScene", &C::LoadScene);
    c.op("InitializeAds", &C::InitializeAds);
  }

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  std::shared_ptr<eng::SceneLoad> operation;
};
