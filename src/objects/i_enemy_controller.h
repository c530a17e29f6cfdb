// Every walking enemy (the "Enemy" child of an enemy parent object). It walks at its
// signed speed, turns at direction changers and level splitters, faces where it walks
// (left at 0 degrees, right at 180 about y; the sprite is never flipped here), attacks
// when it meets the Hero, dies in water and traps, and is trapped by small bubbles.
//
// Kinds derive from it and add their moves through the hooks onStart, onUpdate and
// onCollision, their own onPhysicsStep, or by replacing the every-frame step (onFrame) or
// ListenSmallBubbleCollision. A kind that needs nothing more carries this class as it is.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/registry.h"
#include "platform/render/animator.h"
#include "platform/render/sprite.h"
#include "platform/routine.h"

class EnemyParentController;

class IEnemyController : public eng::Component {
 public:
  // While true the walk drives the horizontal velocity, the "Walking" flag and the facing;
  // while false the body is left to physics (turns still flip MoveSpeed).
  bool IsMoving = true;
  float MoveSpeed = -1.5f;  // units per second; negative walks left
  eng::Ref<eng::Animator> am;
  eng::Ref<eng::Sprite> sr;
  eng::Ref<eng::Body> rb;
  eng::Ref<eng::Object> goPlayer;  // the Hero, for kinds that measure their distance to him
  bool LevelSplitterEnabled = true;  // a level splitter turns the enemy about

  // The horizontal velocity the enemy moves with; when a turn has stopped it during its
  // attack, the one it had, so what it throws meanwhile still goes the way it faces.
  float HorizontalVelocity() const;

  // --- contact rules, in the order they run on a contact that begins
  void ListenLevelSplitterCollision(const eng::Contact& collision);
  virtual void ListenSmallBubbleCollision(const eng::Contact& collision);
  void ListenPlayerCollision(const eng::Contact& collision);
  void ListenDeadCollision(const eng::Contact& collision);
  // The trigger rule.
  void ListenDirectionChangerCollision(const eng::Contact& collision);

  // A trigger area handled just now is ignored for `delay` seconds of game time, so an
  // enemy turns once per direction changer however many of its colliders enter it.
  void DisableDirectionChangerCollision(eng::Handle id);
  eng::Routine EnableDirectionChangerCollision(eng::Handle id, float delay);

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.field("IsMoving", &C::IsMoving, "walk: drive the velocity, the Walking flag and the facing");
    c.field("MoveSpeed", &C::MoveSpeed, "signed walking speed, units per second; negative walks left");
    c.field("LevelSplitterEnabled", &C::LevelSplitterEnabled, "a level splitter turns the enemy about");
  }

 protected:
  // --- hooks for kinds; empty here
  virtual void onStart() {}                          // end of the first-frame set-up
  virtual void onUpdate() {}                         // end of every frame step
  virtual void onCollision(const eng::Contact&) {}   // last, for every contact that begins

  void onFirstFrame() override;
  // The walk; a kind may replace it whole.
  void onFrame() override;
  void onContactBegin(const eng::Contact& collision) override;
  void onTriggerEnter(const eng::Contact& collision) override;

  // The enemy parent object's component (the parent of this object).
  EnemyParentController* enemyParent() const;
  bool hasLayer(const eng::Contact& collision, const char* layer) const;

 private:
  void StopAtATurnWhileAttacking();
  float heldVelocityX = 0;  // the walking velocity taken away at a turn during the attack

  // Instance identifiers of the trigger areas handled during the last second.
  std::vector<eng::Handle> disabledCollisionInstanceIDs;
};
