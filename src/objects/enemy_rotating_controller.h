// The knocked-out enemy (the enemy's "Rotating" child): thrown up and to the right once,
// when its bubble is popped; at rest, it hands over to the dead state.
#pragma once

#include "platform/component.h"
#include "platform/physics/body.h"
#include "platform/registry.h"

class EnemyRotatingController : public eng::Component {
 public:
  template <class C>
  static void describe(eng::ClassInfo<C>&) {}

 protected:
  void onFirstFrame() override;
  void onFrame() override;
  // The one launch: (2, 5) times k, k a random real number from 0.8 to 1.4.
  virtual eng::Vec2 launchImpulse();

 private:
  eng::Ref<eng::Body> rb;
};

// Hands a knocked-out enemy over to "Dead" once its body is almost still; "Rotating"
// is hidden by that, so the hand-over happens once.
void HandOverWhenAtRest(eng::Component& rotating, eng::Body* rb);

class BackgroundMusicController;
// The music component of the "SoundControl" object, or nullptr in a scene without one.
BackgroundMusicController* MusicOf(eng::Object* soundControl);
