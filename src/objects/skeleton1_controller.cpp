#include "objects/skeleton1_controller.h"

#include "objects/enemy_parent_controller.h"
#include "objects/skeleton_rising.h"
#include "platform/world.h"

namespace {
constexpr float kRiseDistance = 2.5f;  // the Hero this close to the picture wakes it
}  // namespace

using namespace skeleton_rising;

void Skeleton1Controller::onFirstFrame() {
  parent = object().parent();
  TakeShowing(parent.get(), "Showing", showing, sr);
  goPlayer = world().find("Player");
}

// The bounds are strict, so each look happens on one step inside its half second.
void Skeleton1Controller::onPhysicsStep() {
  if (!Runs[5]) return;
  ShowTime -= world().time.fixedDeltaTime;
  if (Runs[0] && (DistanceToHero(goPlayer.get(), showing.get()) <= kRiseDistance || !ShowWhenPlayerisClose)) {
    ShowTime = ShowTimeValue;
    if (eng::Object* picture = showing.get()) picture->setActive(true);
    Runs[0] = false;
  }
  if (Runs[1] && ShowTimeValue - 1 < ShowTime && ShowTime < ShowTimeValue - 0.5f) {
    Flip(sr.get(), true);
    Runs[1] = false;
  }
  if (Runs[2] && ShowTimeValue - 1.5f < ShowTime && ShowTime < ShowTimeValue - 1) {
    Flip(sr.get(), false);
    Runs[2] = false;
  }
  if (ShowTimeValue - 2 < ShowTime && ShowTime < ShowTimeValue - 1.5f) {
    if (EnemyParentController* root = ParentOf(parent.get())) root->SetEnemyActive();
    Runs[5] = false;
  }
}
