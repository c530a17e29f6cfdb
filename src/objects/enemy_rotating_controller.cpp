/*
 * Launches the knocked-out body once on its first frame, then checks its speed every frame and
 * asks the parent object's EnemyParentController for the dead state when it is nearly still.
 */
#include "objects/enemy_rotating_controller.h"

#include "objects/enemy_parent_controller.h"
#include "shared/background_music_controller.h"
#include "platform/object.h"
#include "platform/world.h"

namespace {
constexpr eng::Vec2 kLaunch{2, 5};  // times k, up and to the right whatever the facing
constexpr float kLaunchMin = 0.8f;
constexpr float kLaunchMax = 1.4f;
constexpr float kRestingSpeed = 0.1f;
}  // namespace

void HandOverWhenAtRest(eng::Component& rotating, eng::Body* rb) {
  if (!rb || rb->velocity().length() >= kRestingSpeed) return;
  eng::Object* root = rotating.object().parent();
  if (auto* parent = root ? root->get<EnemyParentController>() : nullptr) parent->SetDeadActive();
}

// One random factor scales both parts, so the direction is fixed and the strength varies: 1 gives
// (2, 5), 1.4 gives (2.8, 7).
eng::Vec2 EnemyRotatingController::launchImpulse() { return kLaunch * world().randomRange(kLaunchMin, kLaunchMax); }

void EnemyRotatingController::onFirstFrame() {
  rb = object().get<eng::Body>();
  eng::Vec2 impulse = launchImpulse();
  if (rb) rb->addImpulse(impulse);
}

void EnemyRotatingController::onFrame() { HandOverWhenAtRest(*this, rb.get()); }

BackgroundMusicController* MusicOf(eng::Object* soundControl) {
  return soundControl ? soundControl->get<BackgroundMusicController>() : nullptr;
}
