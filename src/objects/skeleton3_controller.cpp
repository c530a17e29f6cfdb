/*
 * Waits in the physics step for its trigger, then goes on by two delayed calls: ShowHead shows the
 * picture and schedules ShowEnemy, which activates the enemy through the root.
 */
#include "objects/skeleton3_controller.h"

#include "objects/enemy_parent_controller.h"
#include "objects/skeleton_rising.h"
#include "platform/world.h"

namespace {
// The stretch of the level, in world x, where the Hero wakes this skeleton.
constexpr float kSpotFrom = 18.5f;  // included
constexpr float kSpotTo = 19;       // excluded
}  // namespace

using namespace skeleton_rising;

void Skeleton3Controller::onFirstFrame() {
  parent = object().parent();
  TakeShowing(parent.get(), "Showing", showing, sr);
  goPlayer = world().find("Player");
}

bool Skeleton3Controller::HeroAtTheSpot() const {
  eng::Object* hero = goPlayer.get();
  // Without a Hero the spot is never reached, but a skeleton that need not wait still rises.
  if (!hero) return false;
  float x = hero->position().x;
  return x >= kSpotFrom && x < kSpotTo;
}

void Skeleton3Controller::onPhysicsStep() {
  if (!Run1) return;
  if ((ShowWhenPlayerisClose && HeroAtTheSpot()) || !ShowWhenPlayerisClose) {
    // The text matches the op name in describe. With a HeadDelay of 0.5 the head shows at 0.5 s
    // and the enemy at 1.3 s.
    invoke("ShowHead", HeadDelay);
    Run1 = false;
  }
}

void Skeleton3Controller::ShowHead() {
  if (eng::Object* picture = showing.get()) picture->setActive(true);
  invoke("ShowEnemy", Delay);
}

void Skeleton3Controller::ShowEnemy() {
  if (EnemyParentController* root = ParentOf(parent.get())) root->SetEnemyActive();
}
