// The walking kinds with moves of their own, from their real templates: the hopping orc
// and wolf, the shielded orc, the vampire, the summoning wizard and the earthquake ogre.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/bubble_test_scene.h"
#include "objects/dracula1_enemy_controller.h"
#include "objects/ogre1_enemy_controller.h"
#include "objects/orc1_controller.h"
#include "objects/orc2_controller.h"
#include "objects/skeleton1_controller.h"
#include "objects/wizard2_controller.h"
#include "objects/wolf1_controller.h"
#include "shared/variables.h"

namespace {

using namespace bubble_test;

constexpr float kBossStandingY = kGroundTop + 1.0f;  // the bosses' feet are 1 unit below them
// Index into LevelEnemies. The tests that count enemies make it the current level and read the
// count before they spawn anything, so they compare a difference and not a total.
constexpr int kLevel = 4;

// Both lookups are dereferenced unchecked, so the root must have a child named Enemy that carries
// a T.
template <class T>
T& walkerOf(eng::Object& enemyRoot) {
  return *enemyRoot.find("Enemy")->get<T>();
}

// The world's clock, not the wall clock. Tests subtract two readings to measure an interval in
// game seconds.
double now(BubbleScene& s) { return s.world().time.time; }

// Steps frames until `done`, calling `each` before every frame; false after `seconds`.
bool runWith(BubbleScene& s, const std::function<void()>& each, const std::function<bool()>& done, float seconds) {
  // The condition is asked first, so `each` does not run again on the check that finds it true.
  // Tests that expect nothing to happen use the false result of a run that went its full time.
  return s.runUntil([&] {
    if (done()) return true;
    each();
    return false;
  }, seconds);
}

// --- hopping -----------------------------------------------------------------------------

struct HopCase {
  const char* name;
  const char* kind;
  bool enabled;     // the kind's enable flag as the scene leaves it
  float doubleFor;  // seconds at double speed; 0: never hops
};

class Hopping : public ::testing::TestWithParam<HopCase> {};

// The hop is watched through MoveSpeed, which is -1.5 at a walk and -3 while doubled. The moments
// it changes give the start of a hop, the length of the fast stretch and the interval to the next
// hop.
TEST_P(Hopping, EveryThreeSecondsAHopAtDoubleSpeedAndBack) {
  const HopCase& c = GetParam();
  BubbleScene s;
  eng::Object& enemy = s.spawn(std::string("Prefabs/Characters/") + c.kind, {0, kStandingY, 0});
  IEnemyController& walker = *enemy.find("Enemy")->get<IEnemyController>();
  // get gives null for a kind that does not carry that controller, so each branch touches its own
  // kind only. The two kinds keep the enabling flag under different names.
  if (auto* orc = enemy.find("Enemy")->get<Orc1Controller>()) orc->EnableAttacking = c.enabled;
  if (auto* wolf = enemy.find("Enemy")->get<Wolf1Controller>()) {
    EXPECT_FALSE(wolf->EnableJumbing) << "off by default";
    wolf->EnableJumbing = c.enabled;
  }
  // The walker gets 30 frames on the ground before its height is taken as the level that later
  // heights are compared with.
  s.frames(30);
  float groundY = enemy.find("Enemy")->position().y;

  if (c.doubleFor == 0) {
    float highest = groundY;
    // Any speed other than -1.5 ends the run early and fails the assertion. Seven seconds would
    // hold two hops, at 3 s and 6 s, so a kind that skipped only its first one is caught too.
    ASSERT_FALSE(runWith(s, [&] { highest = std::max(highest, enemy.find("Enemy")->position().y); },
                         [&] { return walker.MoveSpeed != -1.5f; }, 7));
    EXPECT_LT(highest, groundY + 0.05f) << "it never leaves the ground";
    return;
  }
  // Doubling and halving 1.5 is exact in a float, so the speeds can be compared with ==.
  ASSERT_TRUE(s.runUntil([&] { return walker.MoveSpeed == -3.0f; }, 3));
  double hop = now(s);
  EXPECT_NEAR(hop, 3.0, 0.05) << "the first hop comes 3 s after the start";
  EXPECT_NEAR(walker.rb->velocity().y, 2.5f, 0.3f);
  ASSERT_TRUE(s.runUntil([&] { return walker.MoveSpeed == -1.5f; }, 2));
  EXPECT_NEAR(now(s) - hop, c.doubleFor, 0.05);
  ASSERT_TRUE(s.runUntil([&] { return walker.MoveSpeed == -3.0f; }, 3.5f));
  EXPECT_NEAR(now(s) - hop, 3.0, 0.05) << "and one every 3 s after";
  // This falls in the second hop: -3 becomes 3 and must be halved to 1.5. A controller that put
  // back a remembered -1.5 would run into the time limit here.
  walker.MoveSpeed = -walker.MoveSpeed;  // a turn while at double speed
  ASSERT_TRUE(s.runUntil([&] { return walker.MoveSpeed == 1.5f; }, 2)) << "the halving keeps the new sign";
}

// Each kind comes once with its flag on and once with it off. With the flag on, the orc stays at
// double speed for 1.3 s and the wolf for only 0.1 s.
INSTANTIATE_TEST_SUITE_P(Kinds, Hopping,
                         ::testing::Values(HopCase{"Orc", "Orc1", true, 1.3f},
                                           HopCase{"OrcNotAttacking", "Orc1", false, 0},
                                           HopCase{"WolfJumbing", "Wolf1", true, 0.1f},
                                           HopCase{"WolfByDefault", "Wolf1", false, 0}),
                         [](const auto& c) { return std::string(c.param.name); });

// --- the shield ----------------------------------------------------------------------------

struct ShieldCase {
  const char* name;
  float orcSpeed;    // its sign is the facing: negative faces left
  float bubbleX;     // where the bubble starts, from the orc
  float bubbleVX;    // its speed
  // True when the orc should end up in its own Bubble child and the loose bubble should be gone.
  bool trapped;
  // The exact velocity expected after the throw. It stays empty in the trapping cases, which
  // return before it is read.
  eng::Vec2 thrownBack;
};

class Shield : public ::testing::TestWithParam<ShieldCase> {};

TEST_P(Shield, ABubbleAtTheFrontIsThrownBackOneFromBehindTraps) {
  const ShieldCase& c = GetParam();
  BubbleScene s;
  eng::Object& orc = s.spawn("Prefabs/Characters/Orc2", {0, kStandingY, 0});
  walkerOf<Orc2Controller>(orc).MoveSpeed = c.orcSpeed;
  // With attacking off, no swing comes into the meeting of orc and bubble.
  walkerOf<Orc2Controller>(orc).EnableAttacking = false;
  s.frames(10);
  // The orc has been walking for 10 frames, so the bubble is placed from where it is now and not
  // from where it was spawned.
  eng::Vec3 at = orc.find("Enemy")->position();
  // Held through a Ref because the bubble may be destroyed during the run. The Ref then tests
  // false, where a plain reference would dangle.
  eng::Ref<eng::Object> bubble = &s.spawn("Prefabs/Objects/SmallBubble", {at.x + c.bubbleX, at.y - 0.3f, 0});
  bubble->get<eng::Body>()->setVelocity({c.bubbleVX, 0});
  // Three things end the wait: the bubble is gone, the orc's own Bubble child shows, or the bubble
  // moves upwards. It starts with no vertical speed and a throw gives it 4, so a limit of 1 tells
  // the two apart. The check for a missing bubble must come first, since the last one reads its
  // body.
  bool met = s.runUntil([&] {
    return !bubble || orc.find("Bubble")->activeSelf() || bubble->get<eng::Body>()->velocity().y > 1;
  }, 0.35f);
  ASSERT_TRUE(met) << "the bubble reaches the orc before it grows";
  EXPECT_EQ(orc.find("Bubble")->activeSelf(), c.trapped);
  if (c.trapped) {
    // The loose bubble may outlast the frame in which the orc is trapped, so its removal is
    // checked one frame later.
    s.frames(1);
    EXPECT_FALSE(bubble) << "the bubble that traps is removed";
    return;
  }
  ASSERT_TRUE(bubble) << "a thrown-back bubble lives on";
  EXPECT_EQ(bubble->get<eng::Body>()->velocity(), c.thrownBack);
  EXPECT_TRUE(orc.find("Enemy")->activeSelf());
  s.frames(5);
  EXPECT_FLOAT_EQ(orc.find("Enemy")->get<eng::Body>()->velocity().x, c.orcSpeed) << "the orc walks on";
}

// The bubble's direction of travel decides the side, not its place. Moving at 6 it comes from the
// left, which is the front of an orc walking at -1.5, so it goes back at {-6, 4}; against an orc
// walking at 1.5 the same bubble traps. A still bubble counts as coming from the left, so in the
// last case it traps although it lies 0.5 to the right of an orc facing right.
INSTANTIATE_TEST_SUITE_P(
    Facings, Shield,
    ::testing::Values(ShieldCase{"FacingLeftHitInFront", -1.5f, -1.0f, 6, false, {-6, 4}},
                      ShieldCase{"FacingLeftHitFromBehind", -1.5f, 1.0f, -6, true, {}},
                      ShieldCase{"FacingRightHitInFront", 1.5f, 1.0f, -6, false, {6, 4}},
                      ShieldCase{"FacingRightHitFromBehind", 1.5f, -1.0f, 6, true, {}},
                      ShieldCase{"StillBubbleCountsAsFromTheLeft", -1.5f, -0.5f, 0, false, {-6, 4}},
                      ShieldCase{"StillBubbleBehindAnOrcFacingRight", 1.5f, 0.5f, 0, true, {}}),
    [](const auto& c) { return std::string(c.param.name); });

// A plain test that does not use the fixture above. The parameterised suite is registered as
// Facings/Shield, so the two do not clash.
TEST(Shield, TheOrcSwingsEverySevenTenthsOfASecondAndWalksOn) {
  BubbleScene s;
  eng::Object& orc = s.spawn("Prefabs/Characters/Orc2", {0, kStandingY, 0});
  s.frames(2);
  eng::Animator& am = *orc.find("Enemy")->get<eng::Animator>();
  int swings = 0;
  bool wasSwinging = false;
  // The condition is never true, so this runs the full 2.2 s. A fourth swing would be due only at
  // 2.8 s.
  runWith(s, [&] {
    bool swinging = am.currentClipName() == "Attacking";
    // Counts only the change into the clip. Without wasSwinging, every frame of a swing would add
    // one.
    swings += swinging && !wasSwinging;
    wasSwinging = swinging;
    if (swinging) {
      EXPECT_FLOAT_EQ(orc.find("Enemy")->get<eng::Body>()->velocity().x, -1.5f);
    }
  }, [] { return false; }, 2.2f);
  EXPECT_EQ(swings, 3) << "at 0.7, 1.4 and 2.1 s";
}

// --- the vampire ---------------------------------------------------------------------------

class Vampire : public ::testing::TestWithParam<std::pair<const char*, float>> {};

// The Hero stands `distance` away on the vampire's own height, then goes far off.
TEST_P(Vampire, StandsUntilTheHeroComesWithinTenUnitsThenWalksAndJumpsForGood) {
  float distance = GetParam().second;
  BubbleScene s({{{"name", "Player"}, {"position", {30, kStandingY}}}});
  eng::Object& vampire = s.spawn("Prefabs/Characters/Dracula1", {0, kStandingY, 0});
  auto& dracula = walkerOf<Dracula1EnemyController>(vampire);
  eng::Object& enemy = *vampire.find("Enemy");
  eng::Object& hero = s.object("Player");
  s.frames(30);
  float x0 = enemy.position().x;
  s.seconds(4);
  EXPECT_FALSE(dracula.IsMoving);
  EXPECT_NEAR(enemy.position().x, x0, 0.001f) << "far from the Hero it stands";

  // Gives a step that puts the Hero back at distance d from the vampire before each frame, so the
  // distance holds while the vampire moves. d is copied because the outer call has returned by the
  // time the step runs.
  auto heroAt = [&](float d) { return [&, d] { hero.setPosition({enemy.position().x + d, enemy.position().y, 0}); }; };
  bool woke = runWith(s, heroAt(distance), [&] { return dracula.IsMoving; }, 0.5f);
  if (distance > 10) {
    EXPECT_FALSE(woke) << "just beyond 10 units it still stands";
    return;
  }
  ASSERT_TRUE(woke);
  double wake = now(s);
  // From here on the Hero is far out of range, so all that follows shows that the vampire, once
  // awake, stays awake.
  hero.setPosition({200, kStandingY, 0});
  eng::Animator& am = *enemy.get<eng::Animator>();
  // An upward speed above 5 marks the take-off, here and for the second jump.
  ASSERT_TRUE(s.runUntil([&] { return dracula.rb->velocity().y > 5; }, 3.5f));
  EXPECT_NEAR(now(s) - wake, 3.0, 0.05) << "its first jump comes 3 s after waking";
  // The clip is read two frames after the take-off, which leaves the animator time to change
  // state.
  s.frames(2);
  EXPECT_EQ(am.currentClipName(), "Jumbing");
  ASSERT_TRUE(s.runUntil([&] { return am.currentClipName() != "Jumbing"; }, 2.5f)) << "landing ends the jump";
  EXPECT_FALSE(am.getBool("Jumbing"));
  EXPECT_LT(enemy.position().x, x0 - 1) << "awake, it walks even with the Hero gone";
  double first = now(s);
  ASSERT_TRUE(s.runUntil([&] { return dracula.rb->velocity().y > 5; }, 3.5f)) << "and jumps again";
  // `first` was taken at the landing and not at the take-off. Less than 3 s from there shows that
  // the wait for the next jump does not start afresh on the ground.
  EXPECT_LT(now(s) - first, 3.0);
}

// The limit itself is included: at 10 units the vampire must wake, at 10.05 it must not.
INSTANTIATE_TEST_SUITE_P(Distances, Vampire,
                         ::testing::Values(std::pair{"WithinTen", 9.0f}, std::pair{"AtTen", 10.0f},
                                           std::pair{"JustBeyondTen", 10.05f}),
                         [](const auto& c) { return std::string(c.param.first); });

// --- the wizard ----------------------------------------------------------------------------

struct SummonCase {
  const char* name;
  // The sprite's flipX. The wizard stands still in this test, so his speed gives no facing and the
  // flip alone chooses the side.
  bool flipped;
  float side;  // where the skeleton rises, from the wizard
};

class Summoning : public ::testing::TestWithParam<SummonCase> {};

TEST_P(Summoning, ASkeletonRisesBesideTheWizardAndCountsAmongTheEnemies) {
  const SummonCase& c = GetParam();
  BubbleScene s({{{"name", "Player"}, {"position", {40, kStandingY}}}});
  Variables::Levels::CurrentLevel = kLevel;
  int enemies = Variables::Levels::LevelEnemies[kLevel];
  eng::Object& wizard = s.spawn("Prefabs/Characters/Wizard2", {0, kBossStandingY, 0});
  auto& summoner = walkerOf<Wizard2Controller>(wizard);
  // Standing still, he is in the same place when the skeleton appears as when he began, so its
  // offset can be measured from his present position.
  summoner.MoveSpeed = 0;
  wizard.find("Enemy")->get<eng::Sprite>()->flipX = c.flipped;
  // Looks through the scene's roots afresh on each call, so the list follows skeletons as they
  // come.
  auto skeletons = [&] { return s.roots("Skeleton1(Clone)"); };
  ASSERT_TRUE(s.runUntil([&] { return !skeletons().empty(); }, 3.1f));
  EXPECT_NEAR(now(s), 2.5 + 0.45, 0.05) << "the summoning at 2.5 s, the skeleton 0.45 s later";
  eng::Object& skeleton = *skeletons()[0];
  eng::Vec3 w = wizard.find("Enemy")->position();
  EXPECT_NEAR(skeleton.position().x, w.x + c.side, 0.05f);
  EXPECT_NEAR(skeleton.position().y, w.y - 0.33f, 0.05f);
  EXPECT_FALSE(skeleton.get<EnemyParentController>()->ShowObjectAfterDead) << "a summoned skeleton drops nothing";
  EXPECT_FALSE(skeleton.find("Controller")->get<Skeleton1Controller>()->ShowWhenPlayerisClose);
  EXPECT_TRUE(skeleton.find("Showing")->activeSelf()) << "it rises at once, the Hero far away";
  EXPECT_EQ(Variables::Levels::LevelEnemies[kLevel], enemies + 1);
  // The next skeleton is due 2.5 s after the first, at about 5.45 s. The first must still be
  // there, since the list has to hold two.
  ASSERT_TRUE(s.runUntil([&] { return skeletons().size() == 2; }, 2.6f));
  EXPECT_EQ(Variables::Levels::LevelEnemies[kLevel], enemies + 2);
  EXPECT_EQ(summoner.skeletonsSummoned(), 2);
}

INSTANTIATE_TEST_SUITE_P(Facings, Summoning,
                         ::testing::Values(SummonCase{"SpriteAsDrawn", false, 1.5f},
                                           SummonCase{"SpriteFlipped", true, -1.5f}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(Summoning, NoWizardSummonsMoreThanAHundred) {
  BubbleScene s({{{"name", "Player"}, {"position", {40, kStandingY}}}});
  eng::Object& wizard = s.spawn("Prefabs/Characters/Wizard2", {0, kBossStandingY, 0});
  auto& summoner = walkerOf<Wizard2Controller>(wizard);
  summoner.MoveSpeed = 0;
  // Each skeleton is taken away as it comes, so a hundred do not crowd the test's ground.
  auto clear = [&] {
    for (eng::Object* k : s.roots("Skeleton1(Clone)")) k->destroy();
  };
  // The counter tells how many were made, not how many are left, so clearing them does not lower
  // it. The hundredth is due at about 100 * 2.5 + 0.45 = 250.45 s, within the limit of 253 s.
  ASSERT_TRUE(runWith(s, clear, [&] { return summoner.skeletonsSummoned() == 100; }, 100 * 2.5f + 3))
      << summoner.skeletonsSummoned() << " at " << now(s);
  // Six seconds would hold two more summonings at 2.5 s apart.
  ASSERT_FALSE(runWith(s, clear, [&] { return summoner.skeletonsSummoned() > 100; }, 6));
}

// --- the ogre ------------------------------------------------------------------------------

struct QuakeCase {
  const char* name;
  float heroDistance;  // from the ogre, in front of him (he walks left)
  float dropFrom;      // height above his standing place he starts at
  bool strikesAtOnce;  // at 1.5 s after he stands on the ground
};

class Earthquake : public ::testing::TestWithParam<QuakeCase> {};

TEST_P(Earthquake, OnTheGroundTheOgreStrikesWhenTheHeroIsWithinFiveUnits) {
  const QuakeCase& c = GetParam();
  BubbleScene s({{{"name", "Player"}, {"position", {60, kStandingY}}}});
  eng::Object& ogre = s.spawn("Prefabs/Characters/Ogre1", {0, kBossStandingY + c.dropFrom, 0});
  eng::Object& enemy = *ogre.find("Enemy");
  eng::Object& hero = s.object("Player");
  auto& striker = *enemy.get<Ogre1EnemyController>();
  float d = c.heroDistance;
  // Reads d by reference, so changing d later moves the Hero from the next step on.
  auto heroNear = [&] { hero.setPosition({enemy.position().x - d, enemy.position().y, 0}); };
  // When the ogre came to stand on the ground: 0 if he starts there, -1 while he has yet to land.
  double landed = c.dropFrom > 0 ? -1 : 0;
  bool fell = false;
  auto quakes = [&] { return s.roots("Earthquake(Clone)"); };
  auto watch = [&] {
    heroNear();
    // The body may not be set yet on the first checks, and there is no velocity to read until it
    // is.
    if (!striker.rb) return;
    // Remembers that he has really been falling. His vertical speed may also be 0 before the fall
    // begins, and without this flag that moment would be taken for the landing.
    fell = fell || striker.rb->velocity().y < -1;
    if (landed < 0 && fell && striker.rb->velocity().y == 0) landed = now(s);
  };
  // The limit grows with the drop: for 12 units it is 14.5 s, which covers the fall as well as the
  // countdown and the wind-up.
  bool struck = runWith(s, watch, [&] { return !quakes().empty(); }, 2.5f + c.dropFrom);
  if (!c.strikesAtOnce) {
    EXPECT_FALSE(struck) << "the Hero is out of reach";
    // The 1.5 s ran out while the Hero stood 6 units away, so only the 0.45 s wind-up is left
    // between his step and the earthquake.
    d = 4.9f;  // he steps within reach: the due strike comes on that frame
    double stepIn = now(s);
    ASSERT_TRUE(runWith(s, watch, [&] { return !quakes().empty(); }, 1));
    EXPECT_NEAR(now(s) - stepIn, 0.45, 0.04);
    return;
  }
  ASSERT_TRUE(struck);
  ASSERT_GE(landed, 0);
  EXPECT_NEAR(now(s) - landed, 1.5 + 0.45, 0.06) << "the countdown runs only on the ground";
  eng::Object& quake = *quakes()[0];
  eng::Vec3 o = enemy.position();
  EXPECT_NEAR(quake.position().x, o.x - 1.5f, 0.1f) << "in front of him as he walks left";
  EXPECT_NEAR(quake.position().y, o.y - 1.6f, 0.05f);
  double made = now(s);
  ASSERT_TRUE(runWith(s, heroNear, [&] { return quakes().empty(); }, 0.5f));
  EXPECT_NEAR(now(s) - made, 0.2, 0.04) << "each earthquake lives 0.2 s";
  // Measured from the making of the first earthquake, which was gone after 0.2 s. That leaves
  // about 1.3 s with none in the scene.
  ASSERT_TRUE(runWith(s, heroNear, [&] { return !quakes().empty(); }, 2));
  EXPECT_NEAR(now(s) - made, 1.5, 0.05) << "strikes 1.5 s apart: no two earthquakes overlap";
}

// The Hero stands 4 units away, within reach, or 6 units away, out of reach. The last case drops
// the ogre from 12 units with the Hero in reach the whole way down, so only the landing can start
// the countdown.
INSTANTIATE_TEST_SUITE_P(Cases, Earthquake,
                         ::testing::Values(QuakeCase{"HeroWithinReach", 4, 0, true},
                                           QuakeCase{"HeroOutOfReachUntilHeStepsIn", 6, 0, false},
                                           QuakeCase{"OgreFallingDoesNotCountDown", 4, 12, true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(Earthquake, KillsTheHeroStandingInFrontOfTheOgre) {
  // This Hero comes from the real Player template, since he has to be able to die; the other tests
  // make do with a bare object of that name. He stands at -1.8, close to where the earthquake
  // appears, 1.5 in front of the ogre.
  json hero = {{"template", "Prefabs/Characters/Player"}, {"set", {{"Player", {{"position", {-1.8f, kStandingY}}}}}}};
  BubbleScene s({hero});
  eng::Object& ogre = s.spawn("Prefabs/Characters/Ogre1", {0, kBossStandingY, 0});
  walkerOf<Ogre1EnemyController>(ogre).MoveSpeed = -0.01f;  // faces and creeps towards the Hero
  eng::Object& player = *s.world().find("Player");
  ASSERT_TRUE(s.runUntil([&] { return !s.roots("Earthquake(Clone)").empty(); }, 2.5f));
  // The limit is the 0.2 s that an earthquake lives, so the Hero has to die while it is there.
  ASSERT_TRUE(s.runUntil([&] { return !player.activeSelf(); }, 0.2f)) << "the earthquake is deadly";
}

// --- a wind-up under way when the enemy is trapped --------------------------------------------

struct WindUpCase {
  const char* kind;
  const char* made;  // the root of what the wind-up would make
  float strikeAt;    // seconds to the start of the wind-up
  float y;
};

class WindUp : public ::testing::TestWithParam<WindUpCase> {};

// Traps the enemy between the start of its attack and the moment its product would appear. The
// attack clip shows that the wind-up has begun, and what it makes would follow 0.45 s later.
TEST_P(WindUp, TrappedDuringItsWindUpTheEnemyMakesNothing) {
  const WindUpCase& c = GetParam();
  BubbleScene s({{{"name", "Player"}, {"position", {-2, kStandingY}}}});
  Variables::Levels::CurrentLevel = kLevel;
  int enemies = Variables::Levels::LevelEnemies[kLevel];
  eng::Object& enemy = s.spawn(std::string("Prefabs/Characters/") + c.kind, {0, c.y, 0});
  eng::Animator& am = *enemy.find("Enemy")->get<eng::Animator>();
  ASSERT_TRUE(s.runUntil([&] { return am.currentClipName() == "Attacking"; }, c.strikeAt + 0.1f));
  parentOf(enemy).SetBubbleActive();
  // One second is well past the 0.45 s, so a wind-up that went on inside the bubble would show by
  // now.
  s.seconds(1);
  EXPECT_TRUE(s.roots(c.made).empty());
  // The level's count must not rise for a skeleton that never came.
  EXPECT_EQ(Variables::Levels::LevelEnemies[kLevel], enemies);
}

// The Hero at -2 is within the ogre's reach of 5 units, so his strike does begin at 1.5 s.
INSTANTIATE_TEST_SUITE_P(Kinds, WindUp,
                         ::testing::Values(WindUpCase{"Wizard2", "Skeleton1(Clone)", 2.5f, kBossStandingY},
                                           WindUpCase{"Ogre1", "Earthquake(Clone)", 1.5f, kBossStandingY}),
                         [](const auto& c) { return std::string(c.param.kind); });

}  // namespace
