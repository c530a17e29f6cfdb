// Level1 with its zombie trapped and popped beside the closed right wall: the knocked-out
// zombie and everything it throws out stay inside the level, and the knocked-out zombie
// harms nobody; coins, potions and chests lying in a walking zombie's way stay where
// they lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "objects/enemy_parent_controller.h"
#include "objects/i_bubble_controller.h"
#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/world.h"
#include "shared/variables.h"
#include "support/game_world.h"

namespace {

// Everything a popped enemy may throw out, by tag; drops() gathers objects by these, so a new kind
// of drop has to be added here to be checked.
const char* const kDropTags[] = {"BronzeCoin", "SilverCoin", "GoldCoin", "HastePotion", "SpeedPotion", "LongShotPotion",
                                 "Chest"};

class KnockedOutTest : public ::testing::Test {
 protected:
  // The seed goes to the game world, so that a test can be repeated with the same throws or run
  // with others.
  explicit KnockedOutTest(uint64_t seed = 1) : g(SUD_TEST_ASSETS, seed) {}
  void SetUp() override {
    g.load("Level1");
    g.driver.step();
    ASSERT_TRUE(g.driver.runUntil([] { return Variables::Player::ControlsEnabled; }, 6));
    std::vector<eng::Object*> enemies = g.world.findAllWithTag("EnemyParent");
    // The tests follow a single zombie, so the level must hold exactly one.
    ASSERT_EQ(enemies.size(), 1u);
    zombie = enemies[0];
    eng::Object* wall = g.world.find("LevelSpliterRight");
    eng::BoxCollider* box = wall->get<eng::BoxCollider>();
    // The x of the wall's left face, the one towards the level: the centre of its box less half
    // its width.
    wallInside = wall->position().x + box->offset.x - box->size.x / 2;
    // Taken while the zombie still stands on the ground, whose top is 0.75 below its centre; it
    // must be read before a test moves or traps the zombie.
    groundTop = zombie->find("Enemy")->position().y - 0.75f;
  }
  eng::Object& part(const char* name) { return *zombie->find(name); }
  std::vector<eng::Object*> drops() {
    std::vector<eng::Object*> out;
    for (const char* tag : kDropTags)
      for (eng::Object* o : g.world.findAllWithTag(tag)) out.push_back(o);
    return out;
  }
  // Traps the zombie where it stands and pops its bubble at once.
  void knockOut() {
    // The bubble gets one frame after it is switched on before it is popped. The active "Rotating"
    // part then shows that the zombie is knocked out.
    zombie->get<EnemyParentController>()->SetBubbleActive();
    g.driver.step();
    zombie->find("Bubble/Body")->get<IBubbleController>()->PopBubble(true);
    ASSERT_TRUE(part("Rotating").activeSelf());
  }

  testing_support::GameWorld g;
  // The reference turns false once the zombie is removed from the world, which is how the wall
  // test knows that its end has come.
  eng::Ref<eng::Object> zombie;
  float wallInside = 0;
  float groundTop = 0;
};

struct SeedCase {
  const char* name;
  uint64_t seed;
  bool lastEnemy;  // its bubble was the level's last: the right wall is open as it flies
};

class KnockedOutByTheWall : public KnockedOutTest, public ::testing::WithParamInterface<SeedCase> {
 protected:
  KnockedOutByTheWall() : KnockedOutTest(GetParam().seed) {}
};

TEST_P(KnockedOutByTheWall, ItAndItsDropsStayInsideTheLevel) {
  eng::Object& enemy = part("Enemy");
  // Close enough to the wall for the flight to reach it, yet still inside the level.
  enemy.setPosition(eng::Vec3{wallInside - 0.6f, enemy.position().y, 0});
  // No enemies left in level 1 makes the game open the right wall during the next step; the layer
  // check below confirms that it did before the zombie is popped.
  if (GetParam().lastEnemy) Variables::Levels::LevelEnemies[1] = 0;
  g.driver.step();
  if (GetParam().lastEnemy) {
    ASSERT_EQ(g.world.layers().name(g.world.find("LevelSpliterRight")->layer()), "LevelSplitterIgnored") << "opened";
  }
  knockOut();
  float reach = 0;
  ASSERT_TRUE(g.driver.runUntil(
      [&] {
        // Must come before the zombie's parts are looked up, since nothing may be read from it
        // once it is gone.
        if (!zombie) return true;
        if (zombie->find("Rotating")->activeSelf()) reach = std::max(reach, zombie->find("Rotating")->position().x);
        return false;
      },
      8))
      << "knocked out, at rest, dead and removed";
  // The furthest point of the whole flight counts, not the resting place, so a zombie that crosses
  // the wall and comes back fails too.
  EXPECT_LT(reach, wallInside - 0.2f) << "the wall at " << wallInside << " stops the knocked-out zombie";
  // Gives the drops time to fall and come to rest before their places are checked.
  g.driver.stepSeconds(3);
  std::vector<eng::Object*> thrown = drops();
  // Without this the loop below would pass with nothing thrown.
  ASSERT_FALSE(thrown.empty());
  for (eng::Object* d : thrown) {
    SCOPED_TRACE(d->name());
    EXPECT_LT(d->position().x, wallInside) << "inside the right wall";
    EXPECT_NEAR(d->position().y, groundTop, 0.5f) << "lying on the level's ground";
  }
}

// Two seeds try different throws against the closed wall, and a third has the wall opened, where
// the same limits must hold.
INSTANTIATE_TEST_SUITE_P(Seeds, KnockedOutByTheWall,
                         ::testing::Values(SeedCase{"ClosedWallSeed1", 1, false}, SeedCase{"ClosedWallSeed7", 7, false},
                                           SeedCase{"OpenedWallSeed42", 42, true}),
                         [](const ::testing::TestParamInfo<SeedCase>& p) { return std::string(p.param.name); });

TEST_F(KnockedOutTest, TheKnockedOutZombieHarmsNoOneItTouches) {
  knockOut();
  eng::Object& hero = *g.world.find("Player");
  g.driver.stepFrames(2);
  // Puts the Hero right on top of the knocked-out zombie; the frames after it let a contact take
  // effect if there is one.
  hero.setPosition(part("Rotating").position());
  g.driver.stepFrames(5);
  EXPECT_TRUE(hero.activeSelf()) << "the Hero did not die";
  EXPECT_EQ(Variables::Player::ControlsEnabled, true);
}

TEST_F(KnockedOutTest, AWalkingZombiePassesOverWhatLiesInItsWay) {
  eng::Object& enemy = part("Enemy");
  float heading = enemy.get<eng::Body>()->velocity().x;
  ASSERT_NE(heading, 0) << "the zombie walks";
  float ahead = heading > 0 ? 1 : -1;
  std::vector<eng::Ref<eng::Object>> lying;
  std::vector<float> lyingAt;
  // The items lie 1.2, 2.0 and 2.8 units ahead in the walking direction: for a zombie at x 10
  // heading right, at 11.2, 12.0 and 12.8.
  float x = enemy.position().x + ahead * 1.2f;
  for (const char* item : {"BronzeCoin", "HastePotion", "Chest"}) {
    lying.push_back(&g.world.instantiate(std::string("Prefabs/Objects/") + item, eng::Vec3{x, groundTop + 0.4f, 0}));
    x += ahead * 0.8f;
  }
  // The items start a little above the ground, so their places are noted only after a second of
  // settling; movement from the fall is then not taken for a push.
  g.driver.stepSeconds(1);
  for (auto& o : lying) lyingAt.push_back(o->position().x);
  float from = enemy.position().x;
  g.driver.stepSeconds(4);
  // Guards against passing for the wrong reason: a zombie that stood still would push nothing
  // either.
  ASSERT_GT(std::fabs(enemy.position().x - from), 2.5f) << "the zombie walked past them";
  for (size_t i = 0; i < lying.size(); ++i) {
    // An item must also still exist, not merely stay unpushed.
    ASSERT_TRUE(lying[i]);
    EXPECT_NEAR(lying[i]->position().x, lyingAt[i], 0.02f) << lying[i]->name() << " was not pushed";
  }
}

}  // namespace
