// The dying figure "PlayerDying", a sibling of the Hero, inactive until he dies. Each
// time it is switched on it plays the death: the dying animation and the losing sound,
// the music stopped, one "lost_at_level" analytics event, the potions and the Hero's
// improved values taken back (and saved), and 3 s later a fade out and the same level
// loaded again.
#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "shared/scene_switcher.h"

namespace eng {
class Animator;
class Object;
class Sprite;
}  // namespace eng
class FaderController;

class PlayerDyingController : public eng::Component {
 public:
  void PlayAudioLost();
  // Fades out and reloads the level being played.
  void GoToCurrentLevel();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.op("PlayAudioLost", &C::PlayAudioLost);
    c.op("GoToCurrentLevel", &C::GoToCurrentLevel);
  }

 protected:
  void onCreate() override;
  void onEnable() override;

 private:
  eng::Ref<eng::Animator> amPlayerDying;
  eng::Ref<eng::Sprite> srPlayerDying;
  std::optional<SceneSwitcher> sceneSwitcher;
  eng::Ref<eng::Object> goFader;
  eng::Ref<FaderController> scFader;
  eng::Ref<eng::Object> goSoundControl;
};
