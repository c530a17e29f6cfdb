#include "objects/i_enemy_controller.h"

#include <algorithm>

#include "objects/enemy_parent_controller.h"
#include "platform/world.h"
#include "shared/variables.h"

namespace {
constexpr const char* kAttackClip = "Attacking";
constexpr float kFacingLeft = 0;
constexpr float kFacingRight = 180;
constexpr float kChangerPause = 1;  // seconds a handled trigger area is ignored
constexpr int kWaterDeadSortingOrder = 7;  // drawn behind the water
}  // namespace

EnemyParentController* IEnemyController::enemyParent() const {
  eng::Object* root = object().parent();
  return root ? root->get<EnemyParentController>() : nullptr;
}

bool IEnemyController::hasLayer(const eng::Contact& collision, const char* layer) const {
  return collision.otherLayer == world().layers().index(layer);
}

void IEnemyController::onFirstFrame() {
  rb = object().get<eng::Body>();
  am = object().get<eng::Animator>();
  sr = object().get<eng::Sprite>();
  goPlayer = world().find("Player");
  onStart();
}

// While an attack clip plays the enemy neither walks on nor turns to a new facing.
void IEnemyController::onFrame() {
  if (IsMoving) {
    eng::Animator* animator = am.get();
    bool attacking = animator && animator->currentClipName().find(kAttackClip) != std::string::npos;
    if (attacking) {
      animator->setBool("Walking", false);
      StopAtATurnWhileAttacking();
    } else if (eng::Body* body = rb.get()) {
      heldVelocityX = 0;
      body->setVelocity({MoveSpeed, body->velocity().y});
      if (animator) animator->setBool("Walking", body->velocity().x != 0);
      object().setLocalRotation({0, MoveSpeed > 0 ? kFacingRight : kFacingLeft, 0});
    }
  }
  onUpdate();
}

// An attack leaves the velocity alone, and enemies slide on frictionless feet: a walker
// that a direction changer or a splitter turns while its attack plays would glide on
// through it at its old speed and off its stretch of ground, so it stops there and walks
// its new way once the attack is over.
void IEnemyController::StopAtATurnWhileAttacking() {
  eng::Body* body = rb.get();
  if (!body) return;
  eng::Vec2 v = body->velocity();
  if (v.x * MoveSpeed >= 0) return;
  heldVelocityX = v.x;
  body->setVelocity({0, v.y});
}

float IEnemyController::HorizontalVelocity() const {
  const eng::Body* body = rb.get();
  float vx = body ? body->velocity().x : 0;
  return vx != 0 ? vx : heldVelocityX;
}

// --- contacts ----------------------------------------------------------------------------------

void IEnemyController::onContactBegin(const eng::Contact& collision) {
  ListenLevelSplitterCollision(collision);
  ListenSmallBubbleCollision(collision);
  ListenPlayerCollision(collision);
  ListenDeadCollision(collision);
  onCollision(collision);
}

void IEnemyController::ListenLevelSplitterCollision(const eng::Contact& collision) {
  if (hasLayer(collision, "LevelSplitter") && LevelSplitterEnabled) MoveSpeed = -MoveSpeed;
}

// Any object on the small-bubble layer traps the enemy: the walking enemy is hidden (this
// component stops with it) and the bubble is shown where it stood.
void IEnemyController::ListenSmallBubbleCollision(const eng::Contact& collision) {
  if (!hasLayer(collision, "SmallBubble")) return;
  if (eng::Object* smallBubble = collision.other.get()) smallBubble->destroy();
  if (EnemyParentController* parent = enemyParent()) parent->SetBubbleActive();
}

// Only the attack is played here; whether the Hero dies is his own rule.
void IEnemyController::ListenPlayerCollision(const eng::Contact& collision) {
  if (!hasLayer(collision, "Player")) return;
  if (eng::Animator* animator = am.get()) animator->setTrigger("Attacking");
}

void IEnemyController::ListenDeadCollision(const eng::Contact& collision) {
  bool water = hasLayer(collision, "Water");
  if (!water && !hasLayer(collision, "Trap")) return;
  EnemyParentController* parent = enemyParent();
  if (parent) parent->SetDeadActive();
  if (water && parent && parent->dead)
    if (auto* deadSprite = parent->dead->get<eng::Sprite>()) deadSprite->sortingOrder = kWaterDeadSortingOrder;
  Variables::Levels::LevelEnemies[Variables::Levels::CurrentLevel] -= 1;
}

// --- direction changers ----------------------------------------------------------------------

void IEnemyController::onTriggerEnter(const eng::Contact& collision) {
  eng::Object* area = collision.other.get();
  if (!area) return;
  eng::Handle id = area->handle();
  auto& ids = disabledCollisionInstanceIDs;
  if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
  ListenDirectionChangerCollision(collision);
  DisableDirectionChangerCollision(id);
  startRoutine(EnableDirectionChangerCollision(id, kChangerPause));
}

void IEnemyController::ListenDirectionChangerCollision(const eng::Contact& collision) {
  if (hasLayer(collision, "DirectionChanger")) MoveSpeed = -MoveSpeed;
}

void IEnemyController::DisableDirectionChangerCollision(eng::Handle id) { disabledCollisionInstanceIDs.push_back(id); }

eng::Routine IEnemyController::EnableDirectionChangerCollision(eng::Handle id, float delay) {
  co_await eng::wait(delay);
  auto& ids = disabledCollisionInstanceIDs;
  auto it = std::find(ids.begin(), ids.end(), id);
  if (it != ids.end()) ids.erase(it);
}
