// The knocked-out the knife-throwing barbarian: knocked out like any enemy, and the victory tune starts.
#pragma once

#include "objects/enemy_rotating_controller.h"
#include "platform/object.h"

class Barbarian3RotatingController : public EnemyRotatingController {
 protected:
  void onFirstFrame() override;

 private:
  eng::Ref<eng::Object> goSoundControl;
};
