// The knocked-out boss: knocked out like any enemy (the second dragon thrown harder) and
// its tune starts — the victory tune, or the end music for the second dragon. One class
// behind the kinds' own knock-out names ("Ogre1RotatingController", ...), each registered
// with its row of the kinds table.
#pragma once

#include "objects/enemy_kinds.h"
#include "objects/enemy_rotating_controller.h"
#include "platform/object.h"

class BossRotatingController : public EnemyRotatingController {
 public:
  explicit BossRotatingController(const EnemyKind* kind = nullptr) : kind_(kind) {}

 protected:
  void onFirstFrame() override;
  eng::Vec2 launchImpulse() override;

 private:
  const EnemyKind* kind_;  // a row of the static kinds table
  eng::Ref<eng::Object> goSoundControl;
};
