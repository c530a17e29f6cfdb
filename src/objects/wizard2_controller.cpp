/*
 * Counts down in the physics step, triggers the attack animation and schedules ShowSkeleton, which
 * creates the skeleton, sets it to rise without waiting and enters it in the level's order and
 * enemy count. SkeletonNumber grows only there, so a summoning dropped because the wizard is
 * hidden does not use up one of its skeletons.
 */
#include "objects/wizard2_controller.h"

#include "objects/enemy_parent_controller.h"
#include "objects/skeleton1_controller.h"
#include "platform/world.h"
#include "scenes/i_level_scene_controller.h"
#include "shared/variables.h"

namespace {
constexpr float kSummonInterval = 2.5f;
constexpr float kWindUp = 0.45f;
constexpr eng::Vec2 kSummonAt{1.5f, -0.33f};  // x towards the side the sprite faces
}  // namespace

void Wizard2Controller::onPhysicsStep() {
  AttackInterval -= world().time.fixedDeltaTime;
  if (AttackInterval > 0 || SkeletonNumber >= SkeletonMax) return;
  if (eng::Animator* animator = am.get()) animator->setTrigger("Attacking");
  invoke("ShowSkeleton", kWindUp);
  // Restarted at the wind-up, not at the summoning, so the 0.45 s is part of the 2.5 s and not
  // added to it.
  AttackInterval = kSummonInterval;
}

// A delayed call runs while the wizard is hidden too: trapped during the summoning, it
// summons nothing.
void Wizard2Controller::ShowSkeleton() {
  if (!object().activeInHierarchy()) return;
  // A wizard at x 10 summons at 8.5 when flipped, otherwise at 11.5, which is also the side taken
  // without a sprite.
  float d = sr && sr->flipX ? -kSummonAt.x : kSummonAt.x;
  eng::Vec3 at = object().position();
  eng::Object& skeleton = world().instantiate(kSkeletonTemplate, {at.x + d, at.y + kSummonAt.y, at.z});
  if (eng::Object* controller = skeleton.find("Controller"))
    if (auto* rising = controller->get<Skeleton1Controller>()) rising->ShowWhenPlayerisClose = false;
  if (auto* parent = skeleton.get<EnemyParentController>()) {
    parent->ShowObjectAfterDead = false;
    parent->SetShowingActive();
  }
  if (eng::Object* scene = world().find("SceneControl"))
    if (auto* level = scene->get<ILevelSceneController>()) level->AssignOrderToEnemies();
  Variables::Levels::LevelEnemies[Variables::Levels::CurrentLevel] += 1;
  SkeletonNumber += 1;
}
