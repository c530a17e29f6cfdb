// The earthquake ogre: standing on the ground, it counts 1.5 seconds down and then, as soon
// as the Hero is within 5 units, strikes the ground: 0.45 s later an earthquake opens 1.5
// units in front of it for 0.2 seconds.
#pragma once

#include "objects/i_enemy_controller.h"
#include "platform/object.h"

class Ogre1EnemyController : public IEnemyController {
 public:
  static constexpr const char* kEarthquakeTemplate = "Prefabs/Objects/Earthquake";
  void ShowEarthquake();     // delayed call, 0.45 s into the strike
  void DestroyEarthquake();  // delayed call, 0.2 s after the earthquake

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    IEnemyController::describe(c);
    c.spawns({kEarthquakeTemplate});
    c.op("ShowEarthquake", &C::ShowEarthquake);
    c.op("DestroyEarthquake", &C::DestroyEarthquake);
  }

 protected:
  void onUpdate() override;

 private:
  float Interval = 1.5f;                // seconds until the next strike
  eng::Ref<eng::Object> goEarthquake;  // the last earthquake made
};
