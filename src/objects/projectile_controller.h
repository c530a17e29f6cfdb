// What every thrown projectile shares (arrows, knives, rocks, the goblin's weapon, the
// dragons' flames): it sticks to the first platform it hits, where it is harmless (layer
// "Ignored") until it is removed a moment later; the flying kinds fly straight for half a
// unit and then fall gently. Each kind is its own component on its template, with the link
// to its thrower that the thrower writes right after creating it.
#pragma once

#include "platform/component.h"
#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/registry.h"
#include "platform/render/sprite.h"

class ProjectileController : public eng::Component {
 public:
  // Removes the projectile; run by the delayed call "DestroyObject" after sticking.
  void DestroyObject();
  // The sticking rule: a contact with a "Platform" object freezes the projectile where it
  // is, takes it off the deadly layer and removes it after `stickDelay` seconds.
  void ListenPlatformCollision(const eng::Contact& collision);

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.op("DestroyObject", &C::DestroyObject);
  }

 protected:
  explicit ProjectileController(float stickDelay) : stickDelay(stickDelay) {}
  void onContactBegin(const eng::Contact& collision) override { ListenPlatformCollision(collision); }
  // One that has fallen out of the level, far below where it was thrown, can never come
  // back into play and is removed; then the kind's own frame step.
  void onFrame() final;
  virtual void onFlightFrame() {}
  virtual void onStuck() {}

  // The side of a throw: -1 when the thrower moves left, +1 otherwise (0 included, and
  // without a thrower or a body). A walker standing for its attack counts as moving the
  // way it walked.
  static float SideOf(const eng::Object* thrower);
  // First frame of the flying kinds: the own body without gravity, its launch x kept.
  void TakeOff();
  // Once the projectile is more than half a unit from its launch x, and only while its
  // thrower still exists, it falls gently; true when it does.
  bool FallPastHalfUnit(const eng::Sprite* throwerSprite);
  // Faces left at 0 degrees and right at a half turn about y, tilted by `tilt` about z.
  void Face(float side, float tilt);

  eng::Ref<eng::Body> rb;
  float startX = 0;

 private:
  float stickDelay;
  float launchY = 0;
};

// The knife and the goblin's weapon: thrown straight at the side the thrower walks, no
// gravity at all, gone after 10 seconds unless they stick first.
class ThrownBladeController : public ProjectileController {
 protected:
  ThrownBladeController() : ProjectileController(kStickDelay) {}
  void Launch(eng::Object* thrower);
  void onFlightFrame() override;

 private:
  static constexpr float kStickDelay = 0.1f;
  float TTL = 10;  // seconds left to live
};
