#include "scenes/level33_scene_controller.h"

#include "platform/object.h"
#include "platform/world.h"
#include "shared/variables.h"

namespace {
constexpr int kLevel = 33;  // the wave counts in this level's entry, whatever is played
constexpr const char* kCharacters = "Prefabs/Characters/";
constexpr const char* kEnteringLayer = "NPC";
constexpr const char* kEnemyLayer = "Enemy";
constexpr float kMostAboveGround = 1.0f;  // a zombie's position stands this near its ground
}  // namespace

void Level33SceneController::onFrame() {
  ILevelSceneController::onFrame();
  Interval -= world().time.deltaTime;
  if (Interval < 0 && Run1) {
    for (const Arrival& a : kWave) invoke(a.call, a.seconds);
    Run1 = false;
  }
  LetInZombies();
}

// A zombie past x -6.8 is an ordinary enemy: it turns at the walls and can be trapped.
// Only its position counts, so one carried past that line inside a bubble is switched
// there too; one already defeated is gone and skipped.
void Level33SceneController::LetInZombies() {
  for (size_t i = 0; i < enemies.size(); ++i) {
    eng::Object* zombie = enemies[i].get();
    IEnemyController* walk = enemyControllers[i].get();
    if (!zombie || !walk || !(zombie->position().x > kJoinsAtX) || walk->LevelSplitterEnabled) continue;
    walk->LevelSplitterEnabled = true;
    zombie->setLayer(world().layers().index(kEnemyLayer));
  }
}

void Level33SceneController::CheckScene(const GroundBelow& groundBelow, std::vector<std::string>& faults) const {
  std::optional<float> ground = groundBelow(kEntry.xy());
  if (!ground || kEntry.y - *ground > kMostAboveGround)
    faults.push_back("the wave's zombies appear at x " + std::to_string(int(kEntry.x)) +
                     " over no ground: the map must reach that far left (the map property mapLeft)");
}

void Level33SceneController::ShowZombie1() { ShowEnemy("Zombie1"); }
void Level33SceneController::ShowZombie2() { ShowEnemy("Zombie2"); }
void Level33SceneController::ShowZombie3() { ShowEnemy("Zombie3"); }

void Level33SceneController::ShowEnemy(const std::string& character) {
  eng::Object& tree = world().instantiate(kCharacters + character, {});
  eng::Object* zombie = tree.find("Enemy");
  if (!zombie) return;
  zombie->setLayer(world().layers().index(kEnteringLayer));
  zombie->setPosition(kEntry);
  // Its template walks left; it comes in walking right, through the left wall.
  IEnemyController* walk = zombie->get<IEnemyController>();
  if (walk) {
    walk->MoveSpeed = -walk->MoveSpeed;
    walk->LevelSplitterEnabled = false;
  }
  enemies.push_back(zombie);
  enemyControllers.push_back(walk);
  AssignOrderToEnemies();
  Variables::Levels::LevelEnemies[kLevel] += 1;
}
