// A level from start to end: the walk-in, completion, passing the right wall, leaving
// the screen, and a next level the build does not have.
#include <gtest/gtest.h>

#include "game/level_test_support.h"
#include "objects/player_controller.h"
#include "platform/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/body.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "shared/game_data.h"
#include "shared/persistent_data.h"
#include "shared/variables.h"
#include "ui/screen_notice.h"

namespace {

using level_test::LevelWorld;

constexpr float kWalkInLimit = 5;  // seconds: the walk-in takes about 1.3 s

// Each test gets its own world `g`, 720 high and 1280 wide unless a derived fixture passes another
// width or asset folder. A test calls start(), then in most cases walkIn(), and presses keys only
// after that, since the controls are off until the walk-in ends.
class LevelFlowTest : public ::testing::Test {
 protected:
  explicit LevelFlowTest(int width = 1280, const std::string& assets = SUD_TEST_ASSETS) : g(width, 720, assets) {}

  // Adds the level's scene before asking for it by name. No step follows the load, so a test that
  // wants to see the first frame has to step the driver itself.
  void start(int level) {
    level_test::addLevel(g.world, level);
    g.world.loadScene("Level" + std::to_string(level));
  }
  // Looks the Hero up on each call and does not check the result, so it may be used only while the
  // scene has a "Player". A reference kept over a scene load would point at the old Hero.
  eng::Object& hero() { return *g.world.find("Player"); }
  eng::Object& rightWall() { return *g.world.find("LevelSpliterRight"); }
  // Returns false if the controls are still off at the limit. Callers assert on it, because what
  // follows relies on the player having the Hero.
  bool walkIn() {
    return g.driver.runUntil([] { return Variables::Player::ControlsEnabled; }, kWalkInLimit);
  }
  // Zeroes the count of the current level without touching the enemy objects. It goes by
  // CurrentLevel, so the level must have been entered first, and a step is needed before the
  // effects can be seen.
  void defeatAll() { Variables::Levels::LevelEnemies[Variables::Levels::CurrentLevel] = 0; }
  // Holds D until the Hero is past `x`; true if he got there.
  bool walkRightPast(float x, float seconds = 10) {
    g.driver.keyDown(eng::Key::D);
    // The lookup stands before hero() because a step may leave the scene without a Hero, and
    // hero() would then dereference null.
    bool done = g.driver.runUntil([&] { return g.world.find("Player") && hero().position().x > x; }, seconds);
    // Released after a timeout as well, so a walk that fails does not leave D held for the rest of
    // the test.
    g.driver.keyUp(eng::Key::D);
    return done;
  }

  LevelWorld g;
};

TEST_F(LevelFlowTest, TheHeroWalksInFromOutsideTheLevelAndStopsExactlyAtHisStartPosition) {
  start(1);
  g.driver.step();
  EXPECT_EQ(Variables::Levels::CurrentLevel, 1);
  EXPECT_LT(hero().position().x, -9 + 0.2f);
  EXPECT_FALSE(g.world.find("LevelSpliterLeft"));  // open while he walks in
  EXPECT_FALSE(Variables::Player::ControlsEnabled);
  EXPECT_TRUE(Variables::Player::MovePlayerRight);
  // Taken after the first step and compared at the end: the camera must not follow him over the
  // roughly 4 units from -9 to -5.
  float cameraX = g.world.find("Main Camera")->position().x;

  ASSERT_TRUE(walkIn());
  eng::Vec3 p = hero().position();
  // Compared exactly: the walk-in has to end on the start position itself, not somewhere within a
  // step of it.
  EXPECT_EQ(p.x, -5.0f);
  EXPECT_EQ(p.y, -1.284854f);
  EXPECT_EQ(hero().get<eng::Body>()->velocity().x, 0);
  EXPECT_TRUE(g.world.find("LevelSpliterLeft"));
  EXPECT_TRUE(Variables::Player::ActionsEnabled);
  EXPECT_FALSE(Variables::Player::MovePlayerRight);
  EXPECT_TRUE(Variables::Camera::IsCameraOnPlayer);
  EXPECT_EQ(Variables::Player::MoveSpeed, Variables::Player::InitialMoveSpeed);
  EXPECT_EQ(g.world.find("Main Camera")->position().x, cameraX);  // still during the walk-in

  // He stays put: the player has him now.
  g.driver.stepSeconds(0.5f);
  EXPECT_NEAR(hero().position().x, -5.0f, 1e-4f);
}

TEST_F(LevelFlowTest, TheSavedSpeedIsTheSpeedInUseOnceThePlayerHasTheHero) {
  PersistentData saved;
  saved.MoveSpeed = Variables::Player::MoveSpeedWithPotion;
  // Written before start(), so that the level comes up with this save. With no saved speed the
  // test above expects InitialMoveSpeed instead.
  savePersistentData(g.saveFile(), saved);
  start(1);
  ASSERT_TRUE(walkIn());
  EXPECT_EQ(Variables::Player::MoveSpeed, Variables::Player::MoveSpeedWithPotion);
}

TEST_F(LevelFlowTest, BeforeTheLastEnemyFallsTheRightWallHoldsAndNothingIsRecorded) {
  start(1);
  ASSERT_TRUE(walkIn());
  // The target is the wall's own centre, so he pushes against it until the 8 seconds run out, and
  // false is the wanted result.
  EXPECT_FALSE(walkRightPast(rightWall().position().x, 8));
  EXPECT_LT(hero().position().x, rightWall().position().x);
  EXPECT_FALSE(g.world.find("ArrowRight"));
  EXPECT_TRUE(GameData::Data->LevelsCompletedWithCoins.empty());
}

TEST_F(LevelFlowTest, TheLastEnemyOpensTheRightWallAndShowsTheArrow) {
  start(1);
  ASSERT_TRUE(walkIn());
  EXPECT_FALSE(g.world.find("ArrowRight"));
  defeatAll();
  g.driver.step();
  // The wall opens by changing its layer, not by going away, so rightWall() still finds it and
  // other tests can measure against its position after the last enemy.
  EXPECT_EQ(rightWall().layer(), g.world.layers().index("LevelSplitterIgnored"));
  EXPECT_TRUE(g.world.find("ArrowRight"));
}

TEST_F(LevelFlowTest, PassingTheOpenWallRecordsThePurseOfThatMomentInTheSave) {
  start(3);
  ASSERT_TRUE(walkIn());
  defeatAll();
  Variables::Coins::TotalCoins = *eng::Decimal::parse("12.5");
  // Stops half a unit short of the wall, so the purse can still change between the last enemy's
  // fall and the recording. 12.5 + 0.1 gives the 12.6 expected below; 12.5 would mean the purse
  // was taken when the wall opened.
  ASSERT_TRUE(walkRightPast(rightWall().position().x - 0.5f));
  // A coin picked up after the last enemy fell still counts.
  Variables::Coins::TotalCoins += *eng::Decimal::parse("0.1");
  ASSERT_TRUE(walkRightPast(rightWall().position().x));
  // The walk ends as soon as his position is past the wall; this step gives the level a frame to
  // respond.
  g.driver.step();

  EXPECT_FALSE(Variables::Player::ControlsEnabled);
  EXPECT_TRUE(Variables::Player::MovePlayerRight);
  EXPECT_TRUE(Variables::Levels::IsLevelComplete);
  EXPECT_FALSE(g.world.find("ArrowRight"));
  // Read back from the file and not from GameData::Data, so the check covers the writing too.
  PersistentData onDisk = loadPersistentData(g.saveFile()).data;
  ASSERT_TRUE(onDisk.LevelsCompletedWithCoins.find(3));
  EXPECT_EQ(onDisk.LevelsCompletedWithCoins.find(3)->toString(), "12.6");
}

TEST_F(LevelFlowTest, ReplayingALevelReplacesItsCoinsEntry) {
  PersistentData saved;
  saved.LevelsCompletedWithCoins.set(1, *eng::Decimal::parse("3"));
  // Level 2 is already done when Level 1 is played again. Finishing it with 10.5 must overwrite
  // the 3 and leave two entries, even though the purse he starts with is the 9 of Level 2.
  saved.LevelsCompletedWithCoins.set(2, *eng::Decimal::parse("9"));
  savePersistentData(g.saveFile(), saved);
  start(1);
  ASSERT_TRUE(walkIn());
  EXPECT_EQ(Variables::Coins::TotalCoins.toString(), "9");  // the furthest level's purse
  defeatAll();
  Variables::Coins::TotalCoins = *eng::Decimal::parse("10.5");
  ASSERT_TRUE(walkRightPast(rightWall().position().x));
  g.driver.step();
  PersistentData onDisk = loadPersistentData(g.saveFile()).data;
  EXPECT_EQ(onDisk.LevelsCompletedWithCoins.size(), 2u);
  EXPECT_EQ(onDisk.LevelsCompletedWithCoins.find(1)->toString(), "10.5");
}

// The next level loads once the Hero is more than 0.7 units past the screen's right
// edge, on a 16:9 and on a 21:9 screen.
class LevelLeavingTest : public LevelFlowTest, public ::testing::WithParamInterface<int> {
 protected:
  // GetParam() is static and gtest sets its value before it builds the fixture, so it can be used
  // here although the WithParamInterface base is constructed after LevelFlowTest.
  LevelLeavingTest() : LevelFlowTest(GetParam()) {}
};

TEST_P(LevelLeavingTest, TheNextLevelLoadsOnceTheHeroIsMoreThanAFewStepsPastTheScreensEdge) {
  // Level 2 has to exist before the Hero leaves Level 1; otherwise the notice about a level that
  // is not built would come up instead.
  level_test::addLevel(g.world, 2);
  start(1);
  ASSERT_TRUE(walkIn());
  defeatAll();
  ASSERT_TRUE(walkRightPast(rightWall().position().x));
  // From here he walks by himself; the camera stands still.
  float edge = eng::Camera::main(g.world)->viewRect().right();
  float lastX = 0;
  bool loaded = g.driver.runUntil(
      [&] {
        // The scene name is tested first. Once Level2 is up, hero() is the new Hero at the left,
        // and reading him would overwrite the last position from Level 1.
        if (g.world.sceneName() == "Level2") return true;
        lastX = hero().position().x;
        return false;
      },
      10);
  ASSERT_TRUE(loaded);
  // The frame before the load he had not passed the mark, and he was a step from it.
  EXPECT_LE(lastX, edge + 0.7f);
  // Together with the line above this holds lastX between edge + 0.55 and edge + 0.7, so the load
  // came on the first frame past the mark and not some steps later.
  EXPECT_GT(lastX, edge + 0.7f - 0.15f);
  EXPECT_EQ(Variables::Levels::CurrentLevel, 2);
  ASSERT_TRUE(g.world.find("Player"));
  g.driver.step();
  EXPECT_TRUE(Variables::Player::MovePlayerRight);  // the next walk-in
  EXPECT_LT(hero().position().x, -8.5f);
}

INSTANTIATE_TEST_SUITE_P(ScreenWidths, LevelLeavingTest, ::testing::Values(1280, 1680),
                         [](const ::testing::TestParamInfo<int>& p) { return "Width" + std::to_string(p.param); });

class NoMenuLevelFlowTest : public LevelFlowTest {
 protected:
  // Without the menu's assets the level has nowhere to go when the next one does not exist.
  NoMenuLevelFlowTest() : LevelFlowTest(1280, level_test::AssetsWithout::withoutMenu()) {}
};

// No build has a level after the fortieth.
TEST_F(NoMenuLevelFlowTest, ALevelTheBuildDoesNotHaveIsNamedOnScreenAndTheLevelStaysWithoutAMenu) {
  start(40);
  ASSERT_TRUE(walkIn());
  defeatAll();
  ASSERT_TRUE(walkRightPast(rightWall().position().x));
  ASSERT_TRUE(g.driver.runUntil([&] { return !screenNoticeText(g.world).empty(); }, 10));
  EXPECT_EQ(screenNoticeText(g.world), "Level 41 is not built yet");
  EXPECT_EQ(Variables::Levels::CurrentLevel, 40);
  // Three seconds outlast the two after which the menu opens in the test below, so a late scene
  // change would show here.
  g.driver.stepSeconds(3);
  EXPECT_EQ(g.world.sceneName(), "Level40");
  EXPECT_EQ(screenNoticeText(g.world), "Level 41 is not built yet");
}

TEST_F(LevelFlowTest, ALevelTheBuildDoesNotHaveIsNamedForTwoSecondsThenTheMenuOpens) {
  level_test::addMenu(g.world);
  start(40);
  ASSERT_TRUE(walkIn());
  defeatAll();
  ASSERT_TRUE(walkRightPast(rightWall().position().x));
  ASSERT_TRUE(g.driver.runUntil([&] { return !screenNoticeText(g.world).empty(); }, 10));
  // 1.9 seconds and then 0.2 more bracket the two seconds: at 1.9 the level is still there, at 2.1
  // the menu is. The count starts at the frame in which the notice was first seen.
  g.driver.stepSeconds(1.9f);
  EXPECT_EQ(g.world.sceneName(), "Level40");
  g.driver.stepSeconds(0.2f);
  EXPECT_EQ(g.world.sceneName(), "Menu");
}

TEST_F(LevelFlowTest, EnemiesGetTheirOwnDrawingOrderOnEveryPart) {
  nlohmann::json map = level_test::mapObjects();
  // A second enemy beside the one in the shared map, hence the two orders expected at the end.
  map.push_back(level_test::enemyParent("Second", 9));
  level_test::addScene(g.world, "Level4", level_test::levelScene(g.world, map));
  g.world.loadScene("Level4");
  g.driver.step();
  std::vector<int> orders;
  for (eng::Object* enemy : g.world.findAllWithTag("EnemyParent")) {
    int order = enemy->find("Enemy")->get<eng::Sprite>()->sortingOrder;
    // All parts of one enemy share the order of its "Enemy" sprite, and the next enemy has
    // another. Where two overlap, one is drawn wholly in front and their parts do not mix.
    for (const char* part : {"Bubble/Body", "Rotating", "Dead"})
      EXPECT_EQ(enemy->find(part)->get<eng::Sprite>()->sortingOrder, order) << part;
    orders.push_back(order);
  }
  EXPECT_EQ(orders, (std::vector<int>{20, 21}));
}

}  // namespace

namespace {

// The build's own first level, composed from its map.
TEST(BuiltLevelTest, TheFirstLevelWalksTheHeroInAndItsCameraStaysInsideItsWalls) {
  // Nothing is added to this world, so the start position is read from the Hero's controller and
  // not written out as numbers.
  LevelWorld g;
  g.world.loadScene("Level1");
  g.driver.step();
  ASSERT_TRUE(g.driver.runUntil([] { return Variables::Player::ControlsEnabled; }, 5));
  eng::Object& hero = *g.world.find("Player");
  EXPECT_EQ(hero.position().x, hero.get<PlayerController>()->StartPosition.x);
  EXPECT_EQ(hero.position().y, hero.get<PlayerController>()->StartPosition.y);

  eng::Object& left = *g.world.find("LevelSpliterLeft");
  eng::Object& right = *g.world.find("LevelSpliterRight");
  // The outer faces of the two walls, half a box width out from the centre. The view may touch
  // them but not pass them.
  float leftEdge = left.position().x - left.get<eng::BoxCollider>()->size.x / 2;
  float rightEdge = right.position().x + right.get<eng::BoxCollider>()->size.x / 2;
  auto view = [&] { return eng::Camera::main(g.world)->viewRect(); };
  EXPECT_NEAR(view().left(), leftEdge, 1e-4f);
  g.driver.keyDown(eng::Key::D);
  // Only the limits are checked, once a second while D is held, not how far he gets. The 1e-4
  // allows for float rounding when the view rests on a limit.
  for (int second = 0; second < 12; ++second) {
    g.driver.stepSeconds(1);
    EXPECT_GE(view().left(), leftEdge - 1e-4f);
    EXPECT_LE(view().right(), rightEdge + 1e-4f);
    EXPECT_GE(view().center.y, -1e-4f);  // its ceiling may sit a float step below 5
  }
  g.driver.keyUp(eng::Key::D);
}

}  // namespace
