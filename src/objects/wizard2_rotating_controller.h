// The knocked-out the wizard: knocked out like any enemy, and the victory tune starts.
#pragma once

#include "objects/enemy_rotating_controller.h"
#include "platform/object.h"

class Wizard2RotatingController : public EnemyRotatingController {
 protected:
  void onFirstFrame() override;

 private:
  eng::Ref<eng::Object> goSoundControl;
};
