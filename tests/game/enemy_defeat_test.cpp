// A popped enemy: knocked out and thrown, at rest it dies, and 0.2 s later it is removed
// and throws its reward table's drops (or a chest that holds them).
#include <gtest/gtest.h>

#include <random>

#include "game/bubble_test_scene.h"
#include "objects/chest_controller.h"
#include "objects/enemy_kinds.h"
#include "platform/audio/sound_source.h"
#include "platform/physics/body.h"
#include "shared/background_music_controller.h"

namespace {

using namespace bubble_test;

// Keeps the order of the world's roots and any duplicates, so callers can compare sequences as
// well as counts. Chests are not in the set and are left out.
std::vector<std::string> coinAndPotionNames(BubbleScene& s) {
  static const std::set<std::string> items = {"BronzeCoin(Clone)", "SilverCoin(Clone)", "GoldCoin(Clone)",
                                              "HastePotion(Clone)", "SpeedPotion(Clone)", "LongShotPotion(Clone)"};
  std::vector<std::string> out;
  // The 7 characters cut off are "(Clone)": "BronzeCoin(Clone)" becomes "BronzeCoin", the form in
  // which the reward roll names its items.
  for (auto& r : s.world().roots())
    if (items.count(r->name())) out.push_back(r->name().substr(0, r->name().size() - 7));
  return out;
}

// The drops the enemy will throw, rolled on a copy of the world's random source as it
// stands before the roll.
std::vector<std::string> expectedDrops(eng::World& w, const std::string& kind) {
  std::mt19937_64 copy = w.random;
  Reward table = *RewardTableFor(kind);
  return RollRewards(table, [&copy](int min, int max) { return std::uniform_int_distribution<int>(min, max)(copy); });
}

// The fixed seed makes the run repeatable. The expected drops are not written down but rolled
// separately on a copy of the random source, then compared by name, order, drawing order and
// sideways push.
TEST(EnemyDefeat, APoppedEnemyFliesRestsDiesAndThrowsItsSeededDrops) {
  BubbleScene s({}, 42);
  // These five lie at x = -6 to -10, away from the enemy. They come first in the list of names and
  // raise the drawing order expected of the new drops by 5.
  for (int i = 0; i < 5; ++i) s.spawn("Prefabs/Objects/BronzeCoin", {-6.0f - i, kGroundTop + 0.3f, 0});
  // A Ref, not a plain reference, because the enemy is destroyed during the test and the Ref then
  // tests false.
  eng::Ref<eng::Object> zombie = &s.spawn("Prefabs/Characters/Zombie1", {0, kStandingY, 0});
  s.frames(2);
  parentOf(*zombie).SetBubbleActive();
  // A second afloat moves the bubble away from the standing place, so the next position check can
  // tell the two apart.
  s.seconds(1);
  eng::Vec3 floating = zombie->find("Bubble/Body")->position();

  bubbleOf(*zombie->find("Bubble")).PopBubble(true);
  EXPECT_TRUE(active(*zombie, "Rotating"));
  EXPECT_EQ(zombie->find("Rotating")->position(), floating) << "knocked out where the bubble floated";
  s.frames(1);
  eng::Vec2 launch = zombie->find("Rotating")->get<eng::Body>()->velocity();
  EXPECT_GT(launch.x, 1) << "always thrown to the right";
  EXPECT_GT(launch.y, 3);

  ASSERT_TRUE(s.runUntil([&] { return active(*zombie, "Dead"); }, 5));
  EXPECT_FALSE(active(*zombie, "Rotating"));
  EXPECT_LT(zombie->find("Dead")->position().y, kStandingY + 0.1f) << "dead where it came to rest";
  eng::Vec3 deadAt = zombie->find("Dead")->position();
  // Has to be taken after the enemy is dead and before it is removed: a draw from the world's
  // random source between this copy and the real roll would make the two lists differ.
  std::vector<std::string> expected = expectedDrops(s.world(), "Zombie1");
  ASSERT_GE(expected.size(), 3u);

  s.seconds(0.1f);
  EXPECT_TRUE(zombie) << "still lying there";
  // Halfway through the 0.2 s delay only the five coins placed at the start may be there.
  EXPECT_EQ(coinAndPotionNames(s).size(), 5u);
  ASSERT_TRUE(s.runUntil([&] { return !zombie; }, 0.2f));
  std::vector<std::string> thrown = coinAndPotionNames(s);
  ASSERT_EQ(thrown.size(), 5 + expected.size());
  // Skips the five old coins; the rest must match the roll name by name and in the same order.
  EXPECT_EQ(std::vector<std::string>(thrown.begin() + 5, thrown.end()), expected);

  const auto& roots = s.world().roots();
  // New objects are appended to the roots, so the drops are the last expected.size() entries.
  size_t first = roots.size() - expected.size();
  float step = 0.00075f;
  // The sideways pushes are spread around zero with whole-number halving. Three drops get
  // -0.00075, 0 and 0.00075; four get -0.0015, -0.00075, 0 and 0.00075, one more to the left than
  // to the right.
  float x = -float(expected.size() / 2) * step;
  for (size_t i = 0; i < expected.size(); ++i, x += step) {
    eng::Object& drop = *roots[first + i];
    // With five coins lying there the first drop gets 24, the second 25, and so on.
    EXPECT_EQ(drop.get<eng::Sprite>()->sortingOrder, int(5 + 19 + i)) << "drawn above the coins already lying";
    eng::Body& body = *drop.get<eng::Body>();
    // Velocity times mass gives back the impulse, so the check holds whatever the item weighs.
    EXPECT_NEAR(body.velocity().x * body.currentMass(), x, 1e-6f) << "drop " << i;
    EXPECT_NEAR(drop.position().x, deadAt.x, 0.2f);
  }
}

// The parameter serves both as the template's file name and as the tag the item must carry.
class DropTemplates : public ::testing::TestWithParam<const char*> {};

// Every item a defeat can throw: tagged with its name, with a pick-up sound, and light
// enough that the Hero's chain coins (pushed 0.006 up) fly about a unit high.
TEST_P(DropTemplates, AreTaggedSoundedAndLight) {
  std::string name = GetParam();
  BubbleScene s;
  eng::Object& item = s.spawn("Prefabs/Objects/" + name, {0, kGroundTop + 0.3f, 0});
  // Lets the item settle first, so that the height measured next is its resting height and not a
  // point in its fall.
  s.frames(30);
  EXPECT_EQ(item.tag(), name);
  ASSERT_NE(item.get<eng::Sprite>(), nullptr);
  ASSERT_NE(item.get<eng::SoundSource>(), nullptr);
  EXPECT_GT(item.get<eng::SoundSource>()->clipLength(), 0);
  float ground = item.position().y;
  item.get<eng::Body>()->addImpulse({0, 0.006f});
  float top = ground;
  // Follows the flight frame by frame because only the highest point counts; 90 frames must also
  // be enough for the item to be back at rest for the last check.
  for (int i = 0; i < 90; ++i) {
    s.frames(1);
    top = std::max(top, item.position().y);
  }
  EXPECT_GT(top - ground, 0.7f);
  EXPECT_LT(top - ground, 1.5f);
  EXPECT_NEAR(item.position().y, ground, 0.02f) << "lands again";
}

INSTANTIATE_TEST_SUITE_P(Items, DropTemplates,
                         ::testing::Values("BronzeCoin", "SilverCoin", "GoldCoin", "HastePotion", "SpeedPotion",
                                           "LongShotPotion"),
                         [](const auto& c) { return std::string(c.param); });

// One row per outcome: a chest, drops thrown straight out, or nothing. The chest fields are
// compared only if chestDrops is not negative.
struct TableCase {
  const char* kind;
  const char* bubbleController;
  bool rewards;          // ShowObjectAfterDead
  int chestDrops;        // -1: no chest
  int chestBatches;
  size_t thrownItems;    // coins and potions thrown straight out
};

class EnemyTables : public ::testing::TestWithParam<TableCase> {};

// Goes straight to the dead state, without bubble or knock-out, so the outcome depends only on the
// reward table and the rewards flag.
TEST_P(EnemyTables, TheDefeatThrowsWhatTheTableSays) {
  const TableCase& c = GetParam();
  BubbleScene s({enemyTree(c.kind, c.bubbleController, "EnemyRotatingController", {0, kStandingY})});
  eng::Ref<eng::Object> enemy = &s.object(c.kind);
  parentOf(*enemy).ShowObjectAfterDead = c.rewards;
  s.frames(2);
  parentOf(*enemy).SetDeadActive();
  // Copied now, since the Dead object goes away with the enemy and the chest is compared with this
  // place afterwards.
  eng::Vec3 deadAt = enemy->find("Dead")->position();
  ASSERT_TRUE(s.runUntil([&] { return !enemy; }, 0.3f));
  EXPECT_EQ(coinAndPotionNames(s).size(), c.thrownItems);

  auto chests = s.roots("Chest(Clone)");
  // A negative count means that no chest may appear, and the test ends there; the checks below
  // need exactly one.
  if (c.chestDrops < 0) {
    EXPECT_TRUE(chests.empty());
    return;
  }
  ASSERT_EQ(chests.size(), 1u);
  eng::Object& chest = *chests[0];
  EXPECT_EQ(chest.position(), deadAt);
  EXPECT_EQ(chest.get<eng::Sprite>()->sortingOrder, 18);
  auto& items = *chest.get<ChestController>();
  EXPECT_EQ(items.NumberOfRewards, c.chestDrops);
  EXPECT_EQ(items.RewardsMultiply, c.chestBatches);
  // The chest carries every item row of the table, not a finished roll.
  EXPECT_EQ(items.Items.size(), RewardTableFor(c.kind)->Items.size());
  eng::Body& body = *chest.get<eng::Body>();
  // The chest is pushed up with an impulse of 0.003, again read back as velocity times mass.
  EXPECT_NEAR(body.velocity().y * body.currentMass(), 0.003f, 1e-6f);
}

// The last two rows both throw nothing, for different reasons: Zombie1 has a table but its rewards
// are off, while Zombie3 has rewards on but is given the base bubble class, which brings no table.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EnemyTables,
    ::testing::Values(TableCase{"Dragon2", "Dragon2BubbleController", true, 13, 2, 0},
                      TableCase{"Dragon1", "Dragon1BubbleController", true, -1, 0, 5},
                      TableCase{"Zombie1", "Zombie1BubbleController", false, -1, 0, 0},
                      TableCase{"Zombie3", "IEnemyBubbleController", true, -1, 0, 0}),
    [](const auto& c) {
      // Gives names such as "Dragon2", "Zombie1WithoutRewards" and "Zombie3WithoutTable", so a
      // failing row shows which reason for an empty result it stands for.
      return std::string(c.param.kind) + (c.param.rewards ? "" : "WithoutRewards") +
             (std::string(c.param.bubbleController) == "IEnemyBubbleController" ? "WithoutTable" : "");
    });

// Ogre1's number of drops is drawn at random and the scene fixes no result, so each of the three
// possible counts is accepted. The multiplier is 0 here, against 2 for Dragon2.
TEST(EnemyTables, AChestTableMakesAChestWithOneBatch) {
  BubbleScene s({enemyTree("Ogre1", "Ogre1BubbleController", "EnemyRotatingController", {0, kStandingY})});
  s.frames(2);
  parentOf(s.object("Ogre1")).SetDeadActive();
  s.seconds(0.3f);
  auto chests = s.roots("Chest(Clone)");
  ASSERT_EQ(chests.size(), 1u);
  auto& items = *chests[0]->get<ChestController>();
  EXPECT_TRUE(items.NumberOfRewards == 10 || items.NumberOfRewards == 9 || items.NumberOfRewards == 7);
  EXPECT_EQ(items.RewardsMultiply, 0);
  EXPECT_EQ(items.ItemsType, 0);
}

// The kinds whose knock-out is their own: the bosses with their tunes.
std::vector<const EnemyKind*> bosses() {
  // Holds pointers into the kinds table, not copies, so the container behind EnemyKinds() must
  // outlive the tests that use them.
  std::vector<const EnemyKind*> out;
  for (const EnemyKind& k : EnemyKinds())
    if (k.ownKnockOut()) out.push_back(&k);
  return out;
}

class BossKnockOut : public ::testing::TestWithParam<const EnemyKind*> {};

// The scene needs the SoundControl object, because the tune is looked up on its music controller.
// Bubble and knock-out classes come from the kind's row, so a new boss row is tested without
// changes here.
TEST_P(BossKnockOut, TheBossesStartTheirTuneWhenKnockedOut) {
  const EnemyKind& kind = *GetParam();
  BubbleScene s({instance("Prefabs/Objects/SoundControl", {0, 0}),
                 enemyTree(kind.name, kind.bubbleClass(), kind.rotatingClass(), {0, kStandingY})});
  s.frames(2);
  parentOf(s.object(kind.name)).SetRotatingActive();
  s.frames(1);
  auto& music = *s.object("SoundControl").get<BackgroundMusicController>();
  // Must come before the choice of track: the conditional below takes everything except Win as
  // End, so None would pass for the End tune.
  ASSERT_NE(kind.music, KnockOutMusic::None);
  eng::SoundSource* tune =
      music.TrackSource(kind.music == KnockOutMusic::Win ? BackgroundMusicController::Win : BackgroundMusicController::End);
  ASSERT_NE(tune, nullptr);
  EXPECT_TRUE(tune->isPlaying());
  EXPECT_GT(s.object(kind.name + "/Rotating").get<eng::Body>()->velocity().x, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BossKnockOut, ::testing::ValuesIn(bosses()),
                         [](const auto& c) { return c.param->name; });

// The scene has no SoundControl, so the knock-out must cope with a missing music controller and
// still throw the enemy, more upwards than sideways.
TEST(KnockOutMusic, WithoutTheMusicObjectTheKnockOutIsTheSame) {
  BubbleScene s({enemyTree("Wizard2", "Wizard2BubbleController", "Wizard2RotatingController", {0, kStandingY})});
  s.frames(2);
  parentOf(s.object("Wizard2")).SetRotatingActive();
  s.frames(1);
  eng::Vec2 v = s.object("Wizard2/Rotating").get<eng::Body>()->velocity();
  EXPECT_GT(v.x, 0);
  EXPECT_GT(v.y, v.x);
}

TEST(KnockOut, TheSecondDragonIsThrownByAWholeNumberLaunch) {
  BubbleScene s({enemyTree("Dragon2", "Dragon2BubbleController", "Dragon2RotatingController", {0, kStandingY})});
  s.frames(2);
  parentOf(s.object("Dragon2")).SetRotatingActive();
  s.frames(1);
  eng::Body& body = *s.object("Dragon2/Rotating").get<eng::Body>();
  // Half the sideways impulse is the whole number drawn for the launch: an impulse of 4 gives 2,
  // one of 6 gives 3. The small tolerance allows for what the physics step changes in the first
  // frame.
  float n = body.velocity().x * body.currentMass() / 2;
  EXPECT_TRUE(std::abs(n - 2) < 0.05f || std::abs(n - 3) < 0.05f) << n;
  // Both parts of the launch are equal, but one fixed step of gravity has already slowed the
  // upward part. Adding 9.81 times that step restores it before the two are compared.
  EXPECT_NEAR(body.velocity().x, body.velocity().y + 9.81f * s.world().time.fixedDeltaTime, 0.3f);
}

}  // namespace
