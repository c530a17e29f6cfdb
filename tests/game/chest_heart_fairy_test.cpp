// Chests, hearts and the fairy on their real templates: a chest opens once when the Hero
// comes within 3 units and throws its batches in a fan; a heart rises a unit and goes;
// the fairy carries a potion, drops it for the Hero and flies off.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "game/bubble_test_scene.h"
#include "game/level_test_support.h"
#include "objects/chest_controller.h"
#include "objects/fairy_controller.h"
#include "objects/reward.h"
#include "platform/physics/body.h"
#include "platform/render/animator.h"
#include "platform/render/sprite.h"
#include "shared/variables.h"

namespace {

using namespace bubble_test;

// Drives chests, hearts and the fairy by setting their public fields right after spawning, before
// the first frame runs, and then stepping time. For the chest tests the Hero is mostly an empty
// object moved by hand, since distance is what opens a chest, and the result is read from the
// clones lying among the scene's roots. The last test uses the real Level 1 and a Hero walking
// under a held key. Objects that may vanish are held by Ref, which turns empty when they are gone.
constexpr float kChestY = kGroundTop + 0.27f;
// The filter for thrown(): a root counts as a drop only if its name without "(Clone)" is in this
// set, so a new kind of item has to be added here to be counted.
const std::set<std::string> kItems = {"BronzeCoin", "SilverCoin", "GoldCoin", "HastePotion", "SpeedPotion",
                                      "LongShotPotion"};

// A scene with a stand-in for the Hero (the chest only reads where he is) far away.
class ChestTest : public ::testing::Test {
 protected:
  explicit ChestTest(uint64_t seed = 1)
      : s({{{"name", "Player"}, {"position", {-30, kChestY}}}}, seed), hero(s.object("Player")) {}

  // The fields are set between spawning and the first frame, because the item table is filled in
  // during that frame. The Hero still stands 30 away, so the chest stays shut. Batches counts the
  // throws after the first: 0 means a single throw.
  ChestController& chest(int32_t drops, int32_t itemsType, int32_t batches = 0) {
    eng::Object& o = s.spawn("Prefabs/Objects/Chest", {0, kChestY, 0});
    auto& c = *o.get<ChestController>();
    c.NumberOfRewards = drops;
    c.ItemsType = itemsType;
    c.RewardsMultiply = batches;
    s.frames(1);
    return c;
  }
  // Keeps him at the chest's spawn height, so the distance to it is practically the difference in
  // x.
  void heroAt(float x) { hero.setPosition(eng::Vec3{x, kChestY, 0}); }
  // The items lying in the scene, in the order they were thrown.
  std::vector<eng::Object*> thrown() {
    std::vector<eng::Object*> out;
    for (auto& r : s.world().roots()) {
      // Cuts "GoldCoin(Clone)" to "GoldCoin". A name without the suffix is kept whole, because
      // substr accepts npos as a length.
      std::string name = r->name().substr(0, r->name().find("(Clone)"));
      if (kItems.count(name) && !r->destroyRequested()) out.push_back(r.get());
    }
    return out;
  }
  static std::string kindOf(const eng::Object* o) { return o->name().substr(0, o->name().find("(Clone)")); }

  BubbleScene s;
  eng::Object& hero;
};

TEST_F(ChestTest, AChestWithNoDropsOpensAndThrowsNothing) {
  ChestController& c = chest(0, 5);
  heroAt(-2);
  s.frames(1);
  EXPECT_TRUE(c.IsOpen());
  EXPECT_EQ(c.object().get<eng::Sprite>()->pictureName(), "chest_open");
  s.seconds(1);
  EXPECT_TRUE(thrown().empty());
}

TEST_F(ChestTest, ThirteenDropsFanOutFromMinusToPlusThreeThousandths) {
  chest(13, 5);
  heroAt(2.5f);
  s.frames(1);
  std::vector<eng::Object*> drops = thrown();
  ASSERT_EQ(drops.size(), 13u);
  for (size_t i = 0; i < drops.size(); ++i) {
    EXPECT_EQ(kindOf(drops[i]), "GoldCoin");
    eng::Body& body = *drops[i]->get<eng::Body>();
    // Velocity times mass gives back the impulse of the throw, whatever an item weighs. Drop 0
    // gets -0.003, drop 6 gets 0 and drop 12 gets +0.003, while the upward part is the same for
    // all.
    EXPECT_NEAR(body.velocity().x * body.currentMass(), -0.003f + 0.0005f * float(i), 1e-6f) << "drop " << i;
    EXPECT_NEAR(body.velocity().y * body.currentMass(), 0.004f, 1e-6f) << "drop " << i;
    EXPECT_EQ(drops[i]->get<eng::Sprite>()->sortingOrder, 19) << "the template's own drawing order";
  }
}

TEST_F(ChestTest, AMistypedHugeCountThrowsNoMoreThanAChestHolds) {
  // Both numbers are far beyond the limits: the drops of a single throw and the number of repeated
  // throws are capped separately.
  chest(100000000, 5, 100000);
  heroAt(2.5f);
  s.frames(1);
  EXPECT_EQ(thrown().size(), size_t(ChestController::kMostRewards));
  // Batches come a second apart, so this waits for the last one allowed and 2 s more, in which
  // nothing further may appear.
  s.seconds(float(ChestController::kMostBatches) + 2);
  // The 1 is the throw made on opening, which the cap on batches does not include.
  EXPECT_EQ(thrown().size(), size_t(ChestController::kMostRewards * (1 + ChestController::kMostBatches)));
}

TEST_F(ChestTest, TheHeroAtExactlyThreeUnitsOpensItOnce) {
  ChestController& c = chest(2, 1);
  s.seconds(0.5f);  // settled on the ground
  eng::Vec3 at = c.object().position();
  // Measured from where the chest has settled, not from where it was spawned, since a thousandth
  // of a unit decides the result.
  hero.setPosition(at + eng::Vec3{3.001f, 0, 0});
  s.frames(3);
  EXPECT_FALSE(c.IsOpen()) << "just beyond 3 units";
  at = c.object().position();
  // Exactly 3 away, this time on the left: the limit itself counts as near, and the side makes no
  // difference.
  hero.setPosition(at + eng::Vec3{-3, 0, 0});
  s.frames(1);
  EXPECT_TRUE(c.IsOpen());
  EXPECT_EQ(thrown().size(), 2u);
  // Going away and coming back must not start another throw. The 1.5 s that follow are longer than
  // the second between batches, so a late one would show too.
  heroAt(-20);
  s.seconds(0.5f);
  heroAt(0);
  s.seconds(1.5f);
  EXPECT_EQ(thrown().size(), 2u) << "a chest opens once";
}

TEST_F(ChestTest, RewardsMultiplyTwoThrowsBatchesAtZeroOneAndTwoSeconds) {
  // Two drops a throw, and one throw plus two more: 2 x 3 = 6 items at the end.
  chest(2, 2, 2);
  heroAt(1);
  s.frames(1);
  EXPECT_EQ(thrown().size(), 2u) << "the first batch at once";
  struct Mark {
    float atSeconds;
    size_t lying;
  };
  float elapsed = 0;
  // The marks lie 0.05 s on either side of each whole second, so a batch that comes early fails as
  // well as one that comes late. The mark at 4 s shows that no fourth throw follows.
  for (Mark m : {Mark{0.95f, 2}, Mark{1.05f, 4}, Mark{1.95f, 4}, Mark{2.05f, 6}, Mark{4, 6}}) {
    // The driver steps by a duration, not to a point in time, so the part already passed is taken
    // off.
    s.seconds(m.atSeconds - elapsed);
    elapsed = m.atSeconds;
    EXPECT_EQ(thrown().size(), m.lying) << "at " << m.atSeconds << " s";
  }
}

// Seed 3 rolls the potion row of table 3 more than once among 40 drops.
class PotionChest : public ChestTest {
 protected:
  PotionChest() : ChestTest(3) {}
};

TEST_F(PotionChest, APotionRowPickedTwiceThrowsOneKindAndTheChestKeepsIt) {
  ChestController& c = chest(40, 3, 1);
  // Copied after the chest's first frame and before it opens, so the copy gives the same numbers
  // the chest is about to draw. Rolling on the copy leaves the world's own generator untouched.
  // Anything else that draws a random number before the throw would put the two out of step.
  std::mt19937_64 copy = s.world().random;
  // One set of rows serves all 40 rolls, so a potion kind settled by an early roll holds for the
  // later ones, as it does in the chest.
  std::vector<Item> rows = ChestController::ItemTable(3);
  std::vector<std::string> expected;
  for (int i = 0; i < 40; ++i)
    expected.push_back(RollItem(rows, [&copy](int min, int max) { return std::uniform_int_distribution<int>(min, max)(copy); }));
  heroAt(1);
  s.frames(1);
  std::vector<std::string> kinds;
  std::set<std::string> potions;
  for (eng::Object* o : thrown()) {
    kinds.push_back(kindOf(o));
    if (kinds.back().find("Potion") != std::string::npos) potions.insert(kinds.back());
  }
  // Compares order as well as kinds, which relies on the roots being listed in the order they were
  // thrown.
  EXPECT_EQ(kinds, expected);
  // With fewer than two potions the check for a single kind would pass without proving anything,
  // so an unsuitable seed has to fail here.
  ASSERT_GE(std::count_if(kinds.begin(), kinds.end(), [](auto& k) { return k.find("Potion") != std::string::npos; }), 2)
      << "the seed must pick the potion row twice";
  EXPECT_EQ(potions.size(), 1u) << "one kind for the whole chest";
  std::string kept = *potions.begin();
  bool rowKept = std::any_of(c.Items.begin(), c.Items.end(), [&](const Item& i) { return i.Name == kept; });
  EXPECT_TRUE(rowKept) << "the potion row now names " << kept;
  // Long enough for the one extra batch, due a second after the first.
  s.seconds(1.1f);
  for (eng::Object* o : thrown())
    if (kindOf(o).find("Potion") != std::string::npos) {
      EXPECT_EQ(kindOf(o), kept) << "the second batch too";
    }
}

// The chest a defeated Dragon2 leaves: its table's thirteen gold coins, three times over.
TEST(EnemyChest, ADefeatedDragonsChestOpensForTheHeroAndThrowsItsGoldThreeTimes) {
  BubbleScene s({{{"name", "Player"}, {"position", {-30, kChestY}}},
                 enemyTree("Dragon2", "Dragon2BubbleController", "EnemyRotatingController", {4, kStandingY})});
  s.frames(2);
  // Goes straight to the defeated state, without bubble or knock-out; the chest is then looked for
  // among the roots.
  parentOf(s.object("Dragon2")).SetDeadActive();
  s.seconds(0.3f);
  auto chests = s.roots("Chest(Clone)");
  ASSERT_EQ(chests.size(), 1u);
  eng::Object& chest = *chests[0];
  // Time to fall before its position is used: the Hero is placed relative to where the chest lies.
  s.seconds(1);  // landed
  EXPECT_FALSE(chest.get<ChestController>()->IsOpen()) << "closed until the Hero comes";
  s.object("Player").setPosition(chest.position() + eng::Vec3{-2, 0, 0});
  s.frames(1);
  EXPECT_TRUE(chest.get<ChestController>()->IsOpen());
  EXPECT_EQ(s.world().findAllWithTag("GoldCoin").size(), 13u);
  s.seconds(2.1f);
  // 13 coins x 3 throws = 39; the 2.1 s take in the batches due at 1 and 2 s.
  EXPECT_EQ(s.world().findAllWithTag("GoldCoin").size(), 39u) << "two more batches, a second apart";
}

TEST(ChestTables, OnlyTablesOneToFiveReplaceTheGivenRows) {
  for (int32_t type : {1, 2, 3, 4, 5}) {
    std::vector<Item> rows = ChestController::ItemTable(type);
    ASSERT_FALSE(rows.empty()) << type;
    int next = 1;
    for (const Item& r : rows) {
      // Each row has to begin just after the end of the one before. Starting from 1, a last row
      // ending at 100 leaves next at 101, so every roll from 1 to 100 meets exactly one row.
      EXPECT_EQ(r.Min, next) << "table " << type << " covers the roll without a hole";
      next = r.Max + 1;
    }
    EXPECT_EQ(next, 101) << "table " << type;
  }
  BubbleScene s({{{"name", "Player"}, {"position", {-30, 0}}}});
  for (int32_t type : {0, 6, -1}) {
    auto& c = *s.spawn("Prefabs/Objects/Chest", {0, kChestY, 0}).get<ChestController>();
    c.ItemsType = type;
    // Given before the first frame, the moment at which a type from 1 to 5 would replace these
    // rows with its table.
    c.Items = {{"GoldCoin", 1, 100}};
    s.frames(1);
    ASSERT_EQ(c.Items.size(), 1u) << "type " << type << " keeps the rows it was given (a defeated enemy's)";
    EXPECT_EQ(c.Items[0].Name, "GoldCoin");
  }
}

TEST(Heart, APlacedHeartRisesOneUnitInOneSecondAndIsGone) {
  BubbleScene s;
  eng::Ref<eng::Object> heart = &s.spawn("Prefabs/Objects/Heart", {1, 2, 0});
  s.seconds(0.5f);
  ASSERT_TRUE(heart);
  // Half a second gives half a unit, from 2 to 2.5, which shows a steady rise and not a jump at
  // the end.
  EXPECT_NEAR(heart->position().y, 2.5f, 0.04f);
  EXPECT_EQ(heart->position().x, 1);
  float last = 0;
  ASSERT_TRUE(s.runUntil(
      [&] {
        // The height has to be noted while the heart exists, for it cannot be read after the
        // removal. What remains is the height of the last frame in which it was seen.
        if (heart) last = heart->position().y;
        return !heart;
      },
      0.6f));
  EXPECT_FLOAT_EQ(last, 3.0f) << "removed on reaching 3, never above";
}

class FairyTest : public ::testing::Test {
 protected:
  // Drop is where she lets the potion go and away is where she disappears. They are set before her
  // first frame, in which the potion is made.
  FairyController& fairy(eng::Vec3 at, eng::Vec3 drop, eng::Vec3 away) {
    eng::Object& o = s.spawn("Prefabs/Characters/Fairy", at);
    auto& f = *o.get<FairyController>();
    f.GivePotion = true;
    f.endPotition = drop;
    f.finalPotition = away;
    return f;
  }
  BubbleScene s;
};

TEST_F(FairyTest, SheCarriesThePotionBelowHerDropsItAndFliesOffInOneGo) {
  FairyController& f = fairy({-4, 1, 0}, {-1, 1, 0}, {-6, 4, 0});
  eng::Ref<eng::Object> self = &f.object();
  s.frames(1);
  // Kept apart from her, because the potion has to outlive the fairy whose field it is read from.
  eng::Ref<eng::Object> potion = f.goPotion;
  ASSERT_TRUE(potion);
  EXPECT_EQ(potion->tag(), "HastePotion");
  // Carrying: the potion hangs half a unit below her and does not fall.
  s.seconds(0.5f);
  // From -4 to about -3 in half a second: she flies 2 units a second.
  EXPECT_NEAR(self->position().x, -3, 0.05f);
  EXPECT_EQ(potion->position().x, self->position().x);
  EXPECT_NEAR(potion->position().y, self->position().y - 0.5f, 1e-5f);
  // While carried it must have no weight, or it would drop out of its place below her; letting go
  // sets the scale back to 1.
  EXPECT_EQ(f.rbPotion->gravityScale, 0);

  // The frame she reaches the drop point she is already on her way to the final one.
  ASSERT_TRUE(s.runUntil([&] { return f.hasReachedEndPotition; }, 2));
  EXPECT_NE(self->position(), (eng::Vec3{-1, 1, 0})) << "the second leg starts in the same frame";
  EXPECT_LT(self->position().x, -1);
  EXPECT_GT(self->position().y, 1);
  EXPECT_EQ(f.rbPotion->gravityScale, 1) << "let go";
  EXPECT_TRUE(f.object().get<eng::Sprite>()->flipX) << "turned for the way back";

  // The second leg, from (-1, 1) to (-6, 4), is about 5.8 long. At 2 units a second that is some
  // 2.9 s, inside the limit of 4.
  ASSERT_TRUE(s.runUntil([&] { return !self; }, 4));
  ASSERT_TRUE(potion);
  EXPECT_NEAR(potion->position().x, -1, 0.05f) << "fell where she let it go";
  EXPECT_LT(potion->position().y, kGroundTop + 0.4f) << "lying on the ground";
}

TEST_F(FairyTest, ADropPointThatIsAlsoTheFinalOneEndsHerInTheFrameSheArrives) {
  // The first leg is 0.01 long, less than she flies in one frame, and the second has no length at
  // all.
  FairyController& f = fairy({-2, 1, 0}, {-1.99f, 1, 0}, {-1.99f, 1, 0});
  eng::Ref<eng::Object> self = &f.object();
  s.frames(1);  // her first frame: the potion made, both legs flown, gone
  EXPECT_FALSE(self) << "all three steps in one frame";
  // Looked up by name because the fairy is gone by now and her fields can no longer be read.
  eng::Object* potion = s.world().find("HastePotion(Clone)");
  ASSERT_NE(potion, nullptr);
  EXPECT_EQ(potion->get<eng::Body>()->gravityScale, 1) << "let go as she passed";
}

TEST_F(FairyTest, TheHeroPicksUpThePotionSheDrops) {
  eng::Object& hero = s.spawn("Prefabs/Characters/Player", {0, 0, 0});
  // The template's root only holds the Hero; the child named Player is the one to be moved under
  // the drop point.
  eng::Object& player = *hero.find("Player");
  player.setPosition(eng::Vec3{0, kGroundTop + 0.75f, 0});
  FairyController& f = fairy({-3, 1.5f, 0}, {0, 1.5f, 0}, {5, 5, 0});
  s.frames(1);
  eng::Ref<eng::Object> potion = f.goPotion;
  // A picked-up potion is recognised by its move to the Void layer. The Ref is tested first
  // because the potion may be removed while this waits.
  ASSERT_TRUE(s.runUntil([&] { return potion && potion->layer() == s.world().layers().index("Void"); }, 5))
      << "the potion falls onto the Hero and is picked up";
  ASSERT_NE(s.world().find("Message(Clone)"), nullptr);
}

TEST(Fairy, WalkingSheFacesHerWayAndBeatsHerWings) {
  struct Case {
    float speed;
    float turn;
  };
  for (Case c : {Case{3, 180}, Case{-2, 0}}) {
    // A new scene for each speed, so both walks start from x 0 and the distance after one second
    // equals the speed.
    BubbleScene s;
    eng::Object& o = s.spawn("Prefabs/Characters/Fairy", {0, 1, 0});
    auto& f = *o.get<FairyController>();
    f.IsMoving = true;
    f.MoveSpeed = c.speed;
    s.seconds(1);
    EXPECT_NEAR(o.position().x, c.speed, 0.1f) << c.speed;
    // Walking right she is turned by 180 degrees, walking left she keeps the angle 0.
    EXPECT_EQ(o.localRotation().y, c.turn) << c.speed;
    EXPECT_TRUE(f.am->getBool("Walking")) << c.speed;
    EXPECT_EQ(f.am->currentStateName(), "Walk") << c.speed;
    // The animation has to follow the flag back: clearing IsMoving must also clear Walking.
    f.IsMoving = false;
    s.frames(2);
    EXPECT_FALSE(f.am->getBool("Walking")) << c.speed;
  }
}

}  // namespace

namespace {

struct PushCase {
  std::string name;
  float fromChest;  // where the Hero starts, from the chest
  eng::Key walk;
};

class ChestUnderfoot : public ::testing::TestWithParam<PushCase> {};

// The Hero walks into Level 1's chest for 3 s from either side: it opens, throws its drops
// and stays where it stood while he walks on through it.
TEST_P(ChestUnderfoot, TheHeroWalkingIntoTheChestLeavesItWhereItStood) {
  const PushCase& c = GetParam();
  level_test::LevelWorld g;
  g.world.loadScene("Level1");
  // A key held before the level gives the player control would not steer him, so the walk waits
  // for that.
  ASSERT_TRUE(g.driver.runUntil([] { return Variables::Player::ControlsEnabled; }, 10));
  eng::Object& chest = *g.world.find("Chest");
  eng::Object& hero = *g.world.find("Player");
  eng::Vec3 stood = chest.position();
  // Only x changes; his own height and depth stay. At 2 units he is already within the 3 that open
  // the chest.
  hero.setPosition(eng::Vec3{stood.x + c.fromChest, hero.position().y, hero.position().z});
  g.driver.hold(c.walk, 3);
  g.driver.stepSeconds(3);
  EXPECT_TRUE(chest.get<ChestController>()->IsOpen());
  // The product is negative when he ends on the other side from where he started: from -2 he must
  // finish to the right of the chest, from 2 to the left. One check thus serves both cases.
  EXPECT_LT((hero.position().x - stood.x) * c.fromChest, 0) << "he walked on through it";
  // The Hero has walked through the spot by now, so a chest that he could push would have moved
  // further than this.
  EXPECT_NEAR(chest.position().x, stood.x, 0.01f);
  EXPECT_NEAR(chest.position().y, stood.y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Sides, ChestUnderfoot,
                         ::testing::Values(PushCase{"FromTheLeft", -2, eng::Key::D}, PushCase{"FromTheRight", 2, eng::Key::A}),
                         [](const auto& i) { return i.param.name; });

}  // namespace
