// The bestiary: one enemy of every kind of the kinds table on one floor, each kept to its
// pen, and a Hero who is steered at once without touching any level's count.
#include <gtest/gtest.h>

#include "objects/enemy_kinds.h"
#include "platform/object.h"
#include "shared/variables.h"
#include "support/game_world.h"

namespace {

// Loads the Bestiary scene afresh in each test and advances it in simulated time through the
// driver. The first test walks the kinds table twice: right after loading, to count the roots by
// name and tag, and again after 12 seconds, to check where each enemy's visible part has got to.
// The other two tests steer the Hero with a held key, one to compare his position and the shared
// counters, the other to follow him through death and the reload of the scene.
constexpr float kGroundTop = -2.034854f;

// The enemy's part now shown: walking, rising or trapped.
eng::Object* shownPart(eng::Object& enemy) {
  // Asks activeInHierarchy and not the child's own switch, so Bubble/Body is passed over while its
  // parent Bubble is off. The first active name in the list wins.
  for (const char* part : {"Enemy", "Showing", "ShowingLeft", "ShowingRight", "Bubble/Body", "Rotating", "Dead"})
    if (eng::Object* o = enemy.find(part); o && o->activeInHierarchy()) return o;
  return nullptr;
}

TEST(Bestiary, HoldsEveryKindOnTheFloorEachKeptToItsPen) {
  testing_support::GameWorld g;
  g.load("Bestiary");
  for (const EnemyKind& kind : EnemyKinds()) {
    int found = 0;
    // The comparison adds 0 or 1, so a second root with the same name and tag makes the count 2
    // and fails as surely as a missing one.
    for (auto& r : g.world.roots()) found += r->name() == kind.name && r->tag() == "EnemyParent";
    EXPECT_EQ(found, 1) << kind.name;
  }
  g.driver.stepSeconds(12);
  for (const EnemyKind& kind : EnemyKinds()) {
    SCOPED_TRACE(kind.name);
    eng::Object* enemy = g.world.find(kind.name);
    ASSERT_NE(enemy, nullptr);
    eng::Object* pen = g.world.find("Pen" + kind.name);
    ASSERT_NE(pen, nullptr);
    eng::Object* shown = shownPart(*enemy);
    if (!shown) {
      EXPECT_NE(enemy->find("Showing"), nullptr) << "only a riser waiting for the Hero shows nothing";
      continue;
    }
    // The names tell which way a walker turns, not where the marker stands: TurnRight is the left
    // end of the pen and TurnLeft the right end.
    float left = pen->find("TurnRight")->position().x, right = pen->find("TurnLeft")->position().x;
    EXPECT_GT(shown->position().x, left - 0.75f);
    EXPECT_LT(shown->position().x, right + 0.75f);
    EXPECT_GT(shown->position().y, kGroundTop) << "on the floor, not through it";
  }
}

TEST(Bestiary, TheHeroIsSteeredAtOnceAndTheRoomCountsUnderNoLevel) {
  testing_support::GameWorld g;
  g.load("Bestiary");
  g.driver.stepFrames(2);
  eng::Object& hero = *g.world.find("Player");
  float x = hero.position().x;
  g.driver.hold(eng::Key::D, 1);
  g.driver.stepSeconds(1);
  EXPECT_GT(hero.position().x, x + 1.5f) << "no walk-in: the Hero is the player's from the start";
  EXPECT_TRUE(Variables::Camera::IsCameraOnPlayer);
  EXPECT_EQ(Variables::Levels::CurrentLevel, 0);
  EXPECT_EQ(Variables::Levels::LevelEnemies[0], int(EnemyKinds().size())) << "the counter counts the room's enemies";
  EXPECT_EQ(g.world.find("ArrowRight"), nullptr) << "no way out of the room is shown";
}

TEST(Bestiary, AHeroWhoDiesInTheRoomStartsItAgain) {
  testing_support::GameWorld g;
  g.load("Bestiary");
  g.driver.stepFrames(2);
  // The Ref tells two stages apart: while the dead Hero is only switched off it still holds him,
  // and once the scene has loaded again it is empty.
  eng::Ref<eng::Object> hero = g.world.find("Player");
  g.driver.hold(eng::Key::D, 6);
  ASSERT_TRUE(g.driver.runUntil([&] { return hero && !hero->activeSelf(); }, 6)) << "walked into the first zombie";
  ASSERT_TRUE(g.driver.runUntil([&] { return !hero; }, 8)) << "the room loads again after the death";
  EXPECT_EQ(g.world.sceneName(), "Bestiary") << "not a level numbered 0, not the menu";
  EXPECT_NE(g.world.find("Player"), nullptr);
}

}  // namespace
