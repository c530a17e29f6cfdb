#include "objects/ogre1_enemy_controller.h"

#include "objects/enemy_throw.h"
#include "platform/world.h"

namespace {
constexpr float kStrikeInterval = 1.5f;
constexpr float kStrikeDistance = 5;
constexpr float kWindUp = 0.45f;
constexpr float kQuakeLife = 0.2f;
constexpr eng::Vec2 kQuakeAt{1.5f, -1.6f};  // x towards the side it moves
}  // namespace

// Only on the ground, and only while shown: an ogre in the air does not count down. A due
// strike waits (its countdown is not reset) until the Hero comes within reach.
void Ogre1EnemyController::onUpdate() {
  eng::Body* body = rb.get();
  if ((body && body->velocity().y != 0) || !object().activeInHierarchy()) return;
  Interval -= world().time.deltaTime;
  if (Interval > 0) return;
  eng::Object* hero = goPlayer.get();
  if (!hero || (hero->position().xy() - object().position().xy()).length() > kStrikeDistance) return;
  Interval = kStrikeInterval;
  IsMoving = true;
  if (eng::Animator* animator = am.get()) animator->setTrigger("Attacking");
  invoke("ShowEarthquake", kWindUp);
}

// Trapped during the wind-up, the ogre makes no earthquake; the removal is scheduled all
// the same and finds nothing new to remove.
void Ogre1EnemyController::ShowEarthquake() {
  if (object().activeInHierarchy()) {
    float d = enemy_throw::SideOfVelocity(*this);
    eng::Vec3 at = object().position();
    goEarthquake = &world().instantiate(kEarthquakeTemplate, {at.x + kQuakeAt.x * d, at.y + kQuakeAt.y, 0});
  }
  invoke("DestroyEarthquake", kQuakeLife);
}

void Ogre1EnemyController::DestroyEarthquake() {
  if (eng::Object* quake = goEarthquake.get()) quake->destroy();
}
