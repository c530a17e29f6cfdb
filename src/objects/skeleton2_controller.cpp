/*
 * Plays two risings on one countdown, ShowTime, with the Runs switches letting each stage happen
 * once. The first pass ends by hiding "Showing" and scheduling ShowShowingRight, which sets the
 * countdown and switches again through RiseAgain. The second pass ends by hiding "ShowingRight"
 * and activating the enemy through the root's EnemyParentController.
 */
#include "objects/skeleton2_controller.h"

#include "objects/enemy_parent_controller.h"
#include "objects/skeleton_rising.h"
#include "platform/world.h"

namespace {
constexpr float kRiseDistance = 3.5f;
constexpr float kShowTime = 2;            // length of each rising
constexpr float kSecondRiseDelay = 0.4f;  // from sinking at the first spot to rising at the second
constexpr const char* kShowShowingRight = "ShowShowingRight";

bool isShown(const eng::Ref<eng::Object>& o) { return o && o->activeSelf(); }
}  // namespace

using namespace skeleton_rising;

void Skeleton2Controller::onFirstFrame() {
  parent = object().parent();
  TakeShowing(parent.get(), "Showing", showing, sr);
  TakeShowing(parent.get(), "ShowingLeft", showingLeft, srLeft);
  TakeShowing(parent.get(), "ShowingRight", showingRight, srRight);
  goPlayer = world().find("Player");
}

void Skeleton2Controller::onPhysicsStep() {
  if (!Runs[3]) return;
  // Until the Hero comes this runs from 0 into negative numbers, which match none of the windows
  // below.
  ShowTime -= world().time.fixedDeltaTime;
  if (Runs[0] && DistanceToHero(goPlayer.get(), showing.get()) <= kRiseDistance) {
    ShowTime = kShowTime;
    if (eng::Object* picture = showing.get()) picture->setActive(true);
    Runs[0] = false;
  }
  // With 2 s at the start, 1.5 to 1 left means 0.5 to 1 s into the rising.
  if (Runs[1] && 1 < ShowTime && ShowTime < 1.5f) {
    FlipAll(true);
    Runs[1] = false;
  }
  if (Runs[2] && 0.5f < ShowTime && ShowTime < 1) {
    FlipAll(false);
    Runs[2] = false;
  }
  // About 1.5 s in, the picture still showing tells which of the two risings is ending.
  if (0 < ShowTime && ShowTime < 0.5f) {
    if (isShown(showing)) {
      showing->setActive(false);
      invoke(kShowShowingRight, kSecondRiseDelay);
    }
    if (isShown(showingRight)) {
      showingRight->setActive(false);
      if (EnemyParentController* root = ParentOf(parent.get())) root->SetEnemyActive();
    }
    // Stops the steps; after the first rising, RiseAgain switches them on again.
    Runs[3] = false;
  }
}

void Skeleton2Controller::FlipAll(bool flipped) {
  Flip(sr.get(), flipped);
  Flip(srLeft.get(), flipped);
  Flip(srRight.get(), flipped);
}

void Skeleton2Controller::ShowShowingRight() {
  if (EnemyParentController* root = ParentOf(parent.get())) root->SetShowingRightActive();
  RiseAgain();
}

void Skeleton2Controller::ShowShowingLeft() {
  if (EnemyParentController* root = ParentOf(parent.get())) root->SetShowingLeftActive();
  RiseAgain();
}

// Runs[0] stays false, so the Hero's distance is not asked again and cannot restart the first
// rising.
void Skeleton2Controller::RiseAgain() {
  ShowTime = kShowTime;
  Runs[1] = Runs[2] = Runs[3] = true;
}
