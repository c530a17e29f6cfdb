// The root of every enemy: its children are the enemy's states and this component switches
// between them and keeps them at one place.
//   "Enemy"     walking (IEnemyController)         "Rotating"  knocked out, flying
//   "Bubble"    trapped: "Body", "Trigger", top    "Dead"      lying; the drops start here
//   "Showing", "ShowingLeft", "ShowingRight"        appearing, for some kinds (optional)
// Walking -> trapped -> (popped) rotating -> (at rest) dead -> removed, throwing the kind's
// rewards 0.2 s later. An expired bubble sends the enemy back to walking.
#pragma once

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"

class IBubbleController;
struct Reward;

class EnemyParentController : public eng::Component {
 public:
  // The enemy gives rewards: its defeat throws them and its bubble counts as rewarding.
  bool ShowObjectAfterDead = true;
  eng::Ref<eng::Object> enemy, bubble, rotating, dead;
  eng::Ref<eng::Object> bubbleBody;  // "Bubble/Body"
  eng::Ref<eng::Object> showing, showingLeft, showingRight;
  eng::Ref<IBubbleController> bubbleController;  // on bubbleBody; it has the reward table

  // State switches; each sets the named children's active flags in the order written.
  void SetBubbleActive();       // "Enemy" off, "Bubble" on
  void SetRotatingActive();     // "Bubble" off, "Rotating" on
  void SetDeadActive();         // "Dead" on, "Rotating" off, "Enemy" off; defeat in 0.2 s
  void SetEnemyActive();        // "Enemy" on, "Bubble" off, "Showing" off
  void SetShowingActive();      // "Showing" on
  void SetShowingLeftActive();  // "ShowingLeft" on, "Showing" off, "ShowingRight" off
  void SetShowingRightActive(); // "ShowingRight" on, "Showing" off, "ShowingLeft" off
  void InitObjects();
  // Removes the enemy and throws its rewards: a chest, or coins and potions in a fan.
  void DestroyEnemy();

  // What it makes during play (checked when a scene with it loads).
  static std::vector<std::string> Spawns();
  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.spawns(EnemyParentController::Spawns());
    c.field("ShowObjectAfterDead", &C::ShowObjectAfterDead, "the enemy throws rewards when defeated");
    c.op("SetBubbleActive", &C::SetBubbleActive);
    c.op("SetRotatingActive", &C::SetRotatingActive);
    c.op("SetDeadActive", &C::SetDeadActive);
    c.op("SetEnemyActive", &C::SetEnemyActive);
    c.op("SetShowingActive", &C::SetShowingActive);
    c.op("SetShowingLeftActive", &C::SetShowingLeftActive);
    c.op("SetShowingRightActive", &C::SetShowingRightActive);
    c.op("InitObjects", &C::InitObjects);
    c.op("DestroyEnemy", &C::DestroyEnemy);
  }

 protected:
  // An enemy made during the physics steps can be switched by a contact before this
  // component's first frame, so the children are known from creation on.
  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;

 private:
  void ensureObjects();
  void throwChest(Reward& reward);
  void throwDrops(Reward& reward);
  bool initialized = false;
};
