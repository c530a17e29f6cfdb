// Level 33's controller: the plain level controller plus a wave of nine zombies. Five
// seconds of game time after the level starts, wherever the Hero is, the zombies come in
// one after another from off the screen on the left, walking right as harmless "NPC"s
// through the left wall; each becomes an ordinary enemy once past x -6.8, and each adds
// one to the level's enemy count, so the level is complete only when they are defeated
// too.
#pragma once

#include <string>
#include <vector>

#include "objects/i_enemy_controller.h"
#include "platform/math.h"
#include "scenes/i_level_scene_controller.h"

class Level33SceneController : public ILevelSceneController {
 public:
  // The wave: which zombie comes after how many seconds, in the order scheduled.
  struct Arrival {
    float seconds;
    const char* call;
  };
  static constexpr Arrival kWave[] = {{0.1f, "ShowZombie2"}, {0.5f, "ShowZombie1"}, {1, "ShowZombie2"},
                                      {2, "ShowZombie1"},    {2.5f, "ShowZombie3"}, {3, "ShowZombie2"},
                                      {5, "ShowZombie2"},    {4, "ShowZombie3"},    {5, "ShowZombie1"}};
  static constexpr eng::Vec3 kEntry = {-15, -1.466f, 0};  // off the screen, left of the level
  static constexpr float kJoinsAtX = -6.8f;                // past here a zombie is an enemy
  static constexpr const char* kTemplates[] = {"Prefabs/Characters/Zombie1", "Prefabs/Characters/Zombie2",
                                               "Prefabs/Characters/Zombie3"};

  void ShowZombie1();
  void ShowZombie2();
  void ShowZombie3();
  // Makes one zombie of that kind ("Zombie1") at the entry, walking in.
  void ShowEnemy(const std::string& character);

  // The zombies need ground to walk in on where they appear.
  void CheckScene(const GroundBelow& groundBelow, std::vector<std::string>& faults) const override;

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    ILevelSceneController::describe(c);
    c.op("ShowZombie1", &C::ShowZombie1);
    c.op("ShowZombie2", &C::ShowZombie2);
    c.op("ShowZombie3", &C::ShowZombie3);
    c.spawns({kTemplates[0], kTemplates[1], kTemplates[2]});
  }

 protected:
  void onFrame() override;

 private:
  void LetInZombies();

  float Interval = 5;  // seconds until the wave
  bool Run1 = true;    // the wave is still to come
  std::vector<eng::Ref<eng::Object>> enemies;
  std::vector<eng::Ref<IEnemyController>> enemyControllers;
};
