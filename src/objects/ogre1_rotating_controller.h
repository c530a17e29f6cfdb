// The knocked-out the ogre: knocked out like any enemy, and the victory tune starts.
#pragma once

#include "objects/enemy_rotating_controller.h"
#include "platform/object.h"

class Ogre1RotatingController : public EnemyRotatingController {
 protected:
  void onFirstFrame() override;

 private:
  eng::Ref<eng::Object> goSoundControl;
};
