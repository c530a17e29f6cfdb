// The skeleton that rises at a fixed place of its level: when the Hero's x reaches 18.5
// (and is still below 19), or at once when it need not wait, its head shows after
// `HeadDelay` seconds and 0.8 s later the walking enemy takes over. It sits on the root's
// child "Controller".
#pragma once

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/render/sprite.h"

class Skeleton3Controller : public eng::Component {
 public:
  eng::Ref<eng::Sprite> sr;  // the sprite of "Showing"
  bool ShowWhenPlayerisClose = true;  // wait for the Hero's x before rising
  float HeadDelay = 0;                // seconds from the trigger to the head showing

  // Delayed calls.
  void ShowHead();
  void ShowEnemy();

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("ShowWhenPlayerisClose", &C::ShowWhenPlayerisClose, "wait for the Hero to reach x 18.5 before rising");
    c.field("HeadDelay", &C::HeadDelay, "seconds from the trigger to the head showing");
    c.op("ShowHead", &C::ShowHead);
    c.op("ShowEnemy", &C::ShowEnemy);
  }

 protected:
  void onFirstFrame() override;
  void onPhysicsStep() override;

 private:
  bool HeroAtTheSpot() const;

  bool Run1 = true;  // still waiting
  eng::Ref<eng::Object> parent, showing, goPlayer;
  float Delay = 0.8f;  // seconds from the head showing to the walking enemy
};
