// The level maps: every level passes the level checker; broken maps are refused with the
// fault named; a level scene is the level template plus its map, with field values from
// the map; every level plays: the Hero walks in onto the ground and takes over, the
// enemies walk on their ground and stay between the walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "objects/enemy_kinds.h"
#include "objects/enemy_parent_controller.h"
#include "objects/orc2_controller.h"
#include "objects/wolf1_controller.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/render/sprite.h"
#include "platform/tilemap/tile_layer.h"
#include "scenes/i_level_scene_controller.h"
#include "scenes/level_check.h"
#include "scenes/level_loader.h"
#include "shared/variables.h"
#include "game/level_test_support.h"
#include "support/game_world.h"
#include "support/temp_assets.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The loops below run from Level1 to Level9 with this bound. EveryLevelPlays also reads the level
// table at each of these numbers, so a higher count needs a map and a table row for the new level.
constexpr int kLevels = 9;

// Reads a component's field by name through its class info and hands it back as JSON. A missing
// component, class info or field gives JSON null, which compares unequal to a number, so a caller
// may compare the result at once without testing it first.
json FieldOf(const eng::Object& o, const char* component, const char* field) {
  eng::Component* c = o.componentByType(component);
  if (!c || !c->classInfo() || !c->classInfo()->field(field)) return nullptr;
  return c->classInfo()->field(field)->write(*c);
}

// The build's assets with one map of our own as Level1.
class FixtureAssets {
 public:
  // Every entry of the build's assets is linked except the map folder, which is made afresh and
  // gets a single file. So Level1 is the only map in this tree, and the fixture takes that name
  // whatever its own is: "floor_gap" is read from levels/floor_gap.tmj and lands as Level1.tmj.
  explicit FixtureAssets(const std::string& fixture) {
    for (const auto& entry : fs::directory_iterator(SUD_TEST_ASSETS))
      if (entry.path().filename() != LevelMap::kMapFolder)
        testing_support::linkTree(entry.path(), assets.dir / entry.path().filename());
    fs::create_directories(assets.dir / LevelMap::kMapFolder);
    fs::copy_file(fs::path(SUD_TEST_FIXTURES) / "levels" / (fixture + ".tmj"),
                  assets.dir / LevelMap::kMapFolder / "Level1.tmj");
  }
  std::string root() const { return assets.root(); }

 private:
  testing_support::TempAssets assets;
};

// No level is named on the command line, so this run has to cover all of them and the enemy kinds
// as well.
TEST(Levels, EveryLevelPassesTheChecker) {
  std::ostringstream out, err;
  EXPECT_EQ(runLevelCheck({"--assets", SUD_TEST_ASSETS}, out, err), 0) << err.str();
  // Exit code 0 alone would also come from a run that skipped a level, so the output must hold an
  // "ok" line for every number.
  for (int n = 1; n <= kLevels; ++n)
    EXPECT_NE(out.str().find("Level" + std::to_string(n) + ": ok"), std::string::npos) << "Level" << n << "\n" << err.str();
  EXPECT_NE(out.str().find("enemy kinds: ok"), std::string::npos) << err.str();
}

// Each row builds its own asset tree around one fixture map and runs the checker on Level1 alone.
// The fault has to show both in the exit code and in the error text.
TEST(Levels, TheCheckerNamesTheFaultOfABrokenMap) {
  struct Case {
    const char* map;
    // A fragment to be found anywhere in the error text, not the whole message.
    const char* fault;  // nullptr: sound
  };
  // A map that appears in two rows is checked for two fragments. The bridge map, for instance,
  // must give both the bridge's name and "is not over water at x -3.5", while the text between
  // them stays free to change.
  const Case cases[] = {
      {"good", nullptr},
      {"no_right_wall", "LevelSpliterRight"},
      {"no_background", "no object named \"ImgBackground\""},
      {"short_left_wall", "the left wall ends at y 0, above the floor at y -2.03"},
      {"short_ceiling", "the ceiling does not reach from the left wall to the right wall"},
      {"two_enemies", "the map places 2 enemies, the level table has 1"},
      {"enemy_in_the_air", "does not stand on ground: nothing to stand on"},
      {"floor_gap", "no floor at x"},
      {"start_over_water", "walk-in from InitPosition to StartPosition has water or a trap under"},
      {"unknown_field", "property 'Enemy/MoveSped': no component of 'Enemy' has a field 'MoveSped'"},
      {"unknown_template", "there is no object template 'Prefabs/Characters/Zombie9'"},
      {"no_walk_out", "no ground to walk out on beyond the right wall at x"},
      {"start_at_the_wall", "the Hero's StartPosition (-7.5, -1.28) is not inside the left wall"},
      {"unknown_map_property", "the level template has no object 'Heroine'"},
      {"unknown_controller", "the map property 'controller': there is no component class 'Level99SceneController'"},
      {"not_a_level_controller", "'PlayerController' is not a level controller (a kind of ILevelSceneController)"},
      {"script_without_its_objects", "Level5SceneController: the level's controller has no goBarbarian"},
      {"script_without_its_objects", "Level5SceneController: the level's controller has no goFloor3"},
      {"wave_over_no_ground", "Level33SceneController: the wave's zombies appear at x -15 over no ground"},
      {"with_props", nullptr},
      {"sign_without_text", "the sign \"Sign\" ("},
      {"sign_without_text", "'Sign') has no text to show (the property Text/WorldText.text)"},
      {"fairy_leg_outside", "her point endPotition (33.5, 1.47) is outside the map (x -11 to 28, y -5.03 to 5.97)"},
      {"bridge_not_over_water", "the bridge \"Bridge\" ("},
      {"bridge_not_over_water", "is not over water at x -3.5"},
      {"chest_without_items", "has ItemsType 0: a chest placed in a level throws from its own item table, 1 to 5"},
      {"raft_backwards", "starts over at x -20, which is not right of where it ends (x 16): it would jump back every step"},
      {"not_a_kind", "the enemy \"Enemy\" ("},
      {"not_a_kind", "is no enemy kind (the kinds: Archer1, Barbarian1"},
  };
  for (const Case& c : cases) {
    FixtureAssets assets(c.map);
    std::ostringstream out, err;
    int code = runLevelCheck({"--assets", assets.root(), "Level1"}, out, err);
    // A sound map is judged by the exit code only. Without these rows a checker that refused every
    // map would pass the test.
    if (!c.fault) {
      EXPECT_EQ(code, 0) << c.map << ": " << err.str();
      continue;
    }
    // Code 1 means that the checker ran and found a fault; a command line it can't use gives 2, as
    // TheCommandLineIsChecked shows. Telling them apart keeps a mistake in the arguments from
    // passing as a found fault.
    EXPECT_EQ(code, 1) << c.map;
    EXPECT_NE(err.str().find("Level1: "), std::string::npos) << c.map << ": " << err.str();
    EXPECT_NE(err.str().find(c.fault), std::string::npos) << c.map << ": " << err.str();
  }
}

// A map may place every kind, with the kinds' own fields as properties; the checker then
// finds nothing wrong but the count, which Level1's row of the level table does not hold.
TEST(Levels, AMapPlacesEveryKindWithItsFields) {
  // The expected number comes from EnemyKinds(), so a kind added to that list must also be placed
  // in the every_kind map, or the count in the message no longer matches.
  FixtureAssets assets("every_kind");
  std::ostringstream out, err;
  EXPECT_EQ(runLevelCheck({"--assets", assets.root(), "Level1"}, out, err), 1);
  std::string faults = err.str();
  EXPECT_NE(faults.find("the map places " + std::to_string(EnemyKinds().size()) + " enemies, the level table has 1"),
            std::string::npos)
      << faults;
  // One newline means one fault line. A property that matched no field of its kind would add a
  // second line and fail here, even with the count message present.
  EXPECT_EQ(std::count(faults.begin(), faults.end(), '\n'), 1) << faults;

  // The checker has only shown that the map's properties are accepted. Loading the same tree into
  // a world shows that the values arrive in the components.
  testing_support::GameWorld g(assets.root());
  g.load("Level1");
  for (const EnemyKind& kind : EnemyKinds()) EXPECT_NE(g.world.find(kind.name), nullptr) << kind.name;
  // The wolf's and the orc's controllers sit on the child "Enemy", while the wizard's
  // EnemyParentController sits on the root object, so the two forms of lookup cover map properties
  // at both depths.
  EXPECT_TRUE(g.world.find("Wolf1")->find("Enemy")->get<Wolf1Controller>()->EnableJumbing);
  EXPECT_FALSE(g.world.find("Orc2")->find("Enemy")->get<Orc2Controller>()->EnableAttacking);
  EXPECT_FALSE(g.world.find("Wizard2")->get<EnemyParentController>()->ShowObjectAfterDead);
}

// A kind no level places is built all the same: its broken template is named.
TEST(Levels, TheCheckerBuildsTheTemplateOfAKindNoLevelPlaces) {
  // The whole asset tree is linked here, maps included, and then the one template is replaced in
  // the temporary tree.
  testing_support::TempAssets assets;
  for (const auto& entry : fs::directory_iterator(SUD_TEST_ASSETS))
    testing_support::linkTree(entry.path(), assets.dir / entry.path().filename());
  // The template is broken by its field FlameSpeed, which the checker has to name along with the
  // template's path.
  assets.write("Prefabs/Characters/Dragon2.json",
               R"({"base": "Prefabs/Characters/Enemy", "name": "Dragon2",
                   "set": {"Enemy": {"components": [{"type": "Dragon2EnemyController", "FlameSpeed": 1}]}}})");
  std::ostringstream out, err;
  // Level1 itself is in order, so the exit code 1 can only come from the kinds. The checks below
  // hold the two results apart: the level is still reported as ok on one stream while the dragon's
  // fault goes to the other.
  EXPECT_EQ(runLevelCheck({"--assets", assets.root(), "Level1"}, out, err), 1);
  EXPECT_NE(out.str().find("Level1: ok"), std::string::npos) << "Level1 places no dragon";
  EXPECT_NE(err.str().find("Prefabs/Characters/Dragon2: "), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("FlameSpeed"), std::string::npos) << err.str();
  EXPECT_EQ(out.str().find("enemy kinds: ok"), std::string::npos) << out.str();
}

// Exit code 2 stands for a command line that can't be used: a level name with a leading zero, or
// no --assets. Level99 is a well-formed name with no map behind it, so it counts as a fault found
// by the check and gives 1.
TEST(Levels, TheCommandLineIsChecked) {
  std::ostringstream out, err;
  EXPECT_EQ(runLevelCheck({"--assets", SUD_TEST_ASSETS, "Level07"}, out, err), 2);
  EXPECT_EQ(runLevelCheck({"Level1"}, out, err), 2);
  EXPECT_EQ(runLevelCheck({"--assets", SUD_TEST_ASSETS, "Level99"}, out, err), 1);
  EXPECT_NE(err.str().find("Level99: "), std::string::npos) << err.str();
}

// The result 0 means "not a level's name". The refused names try one slip each: no digits, a
// leading zero, letters in place of digits, a letter after the digits, another scene altogether,
// and a small first letter.
TEST(Levels, SceneNamesOfLevels) {
  EXPECT_EQ(LevelNumberOf("Level1"), 1);
  EXPECT_EQ(LevelNumberOf("Level40"), 40);
  for (const char* other : {"Level", "Level07", "Levels", "Level1a", "Menu", "level1"})
    EXPECT_EQ(LevelNumberOf(other), 0) << other;
}

class LevelScenes : public ::testing::Test {
 protected:
  // The loader has to be in place before the first load, because a level is put together from the
  // template and a map. The constructor does this once, and the tests can then load as many levels
  // as they like.
  LevelScenes() { installLevelLoader(game.world); }
  testing_support::GameWorld game;
  // Bound to a member of game, so it has to stay declared after it: members are initialised in the
  // order of their declaration.
  eng::World& world = game.world;
};

TEST_F(LevelScenes, ALevelIsTheTemplateFollowedByItsMap) {
  game.load("Level4");
  ASSERT_EQ(world.sceneName(), "Level4");
  for (const char* name : {"SceneControl", "Main Camera", "Player", "Fader", "ImgBackground", "LevelSpliterLeft",
                           "LevelSpliterRight", "LevelSpliterTop", "Ground", "Water", "EnemyBubbleLimit"})
    EXPECT_NE(world.find(name), nullptr) << name;
  eng::Object* ground = world.find("Ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->layer(), world.layers().index("Platform"));
  auto* tiles = ground->get<eng::TileLayer>();
  ASSERT_NE(tiles, nullptr);
  EXPECT_EQ(tiles->picture.path, "Sprites/Tiles/World1/tileset");
  EXPECT_EQ(world.find("Water")->layer(), world.layers().index("Water"));
  EXPECT_EQ(world.find("ImgBackground")->get<eng::Sprite>()->pictureName(), "sky");

  // The enemies, in the map's order, are the templates' trees; the one drawn walking right
  // has its speed from the map.
  std::vector<eng::Object*> enemies = world.findAllWithTag("EnemyParent");
  // The number is taken from the level table and not written out, so changing level 4's enemies
  // means changing the map and the table together, but not this test.
  ASSERT_EQ(int(enemies.size()), Variables::Levels::EnemyTable().at(4));
  int walkingRight = 0;
  for (eng::Object* e : enemies) {
    ASSERT_NE(e->find("Enemy"), nullptr);
    // An enemy without the field gives JSON null here and is simply not counted. The expected
    // count of one therefore fails both when the map's value is lost and when it spreads to the
    // other enemies.
    if (FieldOf(*e->find("Enemy"), "IEnemyController", "MoveSpeed") == 1.5) ++walkingRight;
  }
  EXPECT_EQ(walkingRight, 1);

  // The left wall was still there right after the load, as the list of names above requires. It
  // goes with the first frame of play, so this step has to come before the lookup.
  game.driver.stepFrames(1);
  EXPECT_EQ(world.find("LevelSpliterLeft"), nullptr) << "the level opens its left wall for the walk-in";
}

// A level can come from a scene file or from a map, so the error for a missing one has to name
// both places. The file it blames is the map.
TEST_F(LevelScenes, AMissingLevelNamesTheMapItLookedFor) {
  try {
    game.load("Level41");
    // FAIL() records the failure and returns from the test without throwing, so it isn't caught by
    // the handler below.
    FAIL() << "Level41 loaded";
  } catch (const eng::DataError& e) {
    EXPECT_TRUE(e.file.ends_with("/levels/Level41.tmj")) << e.file;
    EXPECT_NE(e.reason.find("scenes/Level41.json nor "), std::string::npos) << e.what();
    EXPECT_NE(e.reason.find("levels/Level41.tmj"), std::string::npos) << e.what();
  }
  try {
    game.load("Credit");
    FAIL() << "Credit loaded";
  } catch (const eng::DataError& e) {
    // "Credit" has no level number, so no map is looked for and the error points at the scene file
    // alone.
    EXPECT_TRUE(e.file.ends_with("/scenes/Credit.json")) << "not a level's name: " << e.file;
  }
}

TEST(LevelSpawns, AMissingBubbleTemplateFailsTheLevelsLoadNotTheFirstShot) {
  // Declared before the world that reads from it, so that it is also destroyed after that world.
  level_test::AssetsWithout assets("Prefabs/Objects/SmallBubble.json");
  testing_support::GameWorld game(assets.path());
  installLevelLoader(game.world);
  try {
    game.load("Level1");
    FAIL() << "Level1 loaded without the Hero's bubble";
  } catch (const eng::DataError& e) {
    // The text names the component that needs the template and the template's path without its
    // extension, so whoever reads the error knows which object asked for it.
    EXPECT_NE(e.reason.find("a PlayerController loads 'Prefabs/Objects/SmallBubble' during play"), std::string::npos)
        << e.what();
  }
}

// What each shooting or summoning kind makes during play, checked when a scene holding it
// loads (the bestiary holds every kind), not when the first arrow or skeleton comes.
struct KindSpawn {
  const char* file;   // the template taken out of the assets
  const char* maker;  // the component named in the error
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KindSpawn. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const KindSpawn& spawn, std::ostream* os) { *os << spawn.file; }

class KindSpawns : public testing::TestWithParam<KindSpawn> {};

TEST_P(KindSpawns, AMissingTemplateFailsTheBestiarysLoadNotThePlay) {
  level_test::AssetsWithout assets(GetParam().file);
  testing_support::GameWorld game(assets.path());
  installLevelLoader(game.world);
  // The error quotes the path as templates name it, without the extension:
  // "Prefabs/Objects/Arrow.json" becomes "Prefabs/Objects/Arrow".
  std::string path = std::filesystem::path(GetParam().file).replace_extension().string();
  try {
    game.load("Bestiary");
    FAIL() << "the bestiary loaded without " << GetParam().file;
  } catch (const eng::DataError& e) {
    EXPECT_NE(e.reason.find("a " + std::string(GetParam().maker) + " loads '" + path + "' during play"),
              std::string::npos)
        << e.what();
  }
}

// The last argument names each case after its maker, such as Archer1Controller. GoogleTest wants
// these names unique within the suite, so a second template for the same maker needs a different
// naming rule.
INSTANTIATE_TEST_SUITE_P(EveryThrowAndSummon, KindSpawns,
                         testing::Values(KindSpawn{"Prefabs/Objects/Arrow.json", "Archer1Controller"},
                                         KindSpawn{"Prefabs/Objects/Knife.json", "Barbarian3EnemyController"},
                                         KindSpawn{"Prefabs/Objects/Flame1.json", "Dragon1EnemyController"},
                                         KindSpawn{"Prefabs/Objects/Flame2.json", "Dragon2EnemyController"},
                                         KindSpawn{"Prefabs/Objects/Weapon.json", "Goblin1Controller"},
                                         KindSpawn{"Prefabs/Objects/Rock.json", "Zombie3EnemyController"},
                                         KindSpawn{"Prefabs/Objects/Earthquake.json", "Ogre1EnemyController"}),
                         [](const testing::TestParamInfo<KindSpawn>& kind) { return std::string(kind.param.maker); });

// The intro makes its actors as the story goes; the scene's load checks them all, the
// king's bubble near the end of the story as well as the first of them.
TEST(IntroSpawns, AMissingActorFailsTheIntrosLoadNotTheStory) {
  // The loop builds a new tree and a new world for each file, so only one template is absent at a
  // time. ADD_FAILURE lets the loop go on to the second file after a failure, where FAIL would
  // leave the test.
  for (const char* file : {"Prefabs/Objects/HelpBubble.json", "Prefabs/Objects/KingBubble.json"}) {
    level_test::AssetsWithout assets(file);
    testing_support::GameWorld game(assets.path());
    std::string path = std::filesystem::path(file).replace_extension().string();
    try {
      game.load("Intro");
      ADD_FAILURE() << "the intro loaded without " << file;
    } catch (const eng::DataError& e) {
      EXPECT_NE(e.reason.find("a IntroSceneController loads '" + path + "' during play"), std::string::npos)
          << e.what();
    }
  }
}

// One world plays all the levels in turn, each load replacing the scene before. The enemies'
// heights are noted before the first frame, so they are the heights the map gave, and the later
// check compares against them.
TEST_F(LevelScenes, EveryLevelPlays) {
  for (int n = 1; n <= kLevels; ++n) {
    std::string level = "Level" + std::to_string(n);
    game.load(level);
    ASSERT_EQ(world.sceneName(), level);
    std::vector<eng::Object*> enemies = world.findAllWithTag("EnemyParent");
    std::vector<float> heights;
    for (eng::Object* e : enemies) heights.push_back(e->find("Enemy")->position().y);
    // A scripted level plays its own scene first (its own tests follow it); the Hero is
    // the player's once it is over.
    bool scripted = world.find("SceneControl")->get<ILevelSceneController>()->typeName() != "ILevelSceneController";
    // Three seconds have to be enough for the walk-in of a plain level, since nothing waits for
    // the Hero after this. A scripted level gets up to ten seconds more, and if the controls are
    // still off by then, the expectation below reports it.
    game.driver.stepSeconds(3);
    if (scripted) game.driver.runUntil([] { return Variables::Player::ControlsEnabled; }, 10);
    eng::Object* hero = world.find("Player");
    ASSERT_NE(hero, nullptr) << level;
    EXPECT_NEAR(hero->position().x, -5, 0.05) << level << ": the Hero reaches his start position";
    // The Hero's position is a point 0.75 above the ground he stands on, not his feet.
    EXPECT_NEAR(hero->position().y, LevelMap::kHeroGroundTop + 0.75f, 0.1) << level << ": on the ground";
    EXPECT_TRUE(Variables::Player::ControlsEnabled) << level;
    if (scripted) continue;
    // The left wall was taken away for the walk-in and must be back by now, because its position
    // is read without a test for null.
    float left = world.find("LevelSpliterLeft")->position().x, right = world.find("LevelSpliterRight")->position().x;
    for (size_t i = 0; i < enemies.size(); ++i) {
      eng::Object* body = enemies[i]->find("Enemy");
      ASSERT_TRUE(body && body->activeInHierarchy()) << level << " enemy " << i;
      EXPECT_NEAR(body->position().y, heights[i], 0.1) << level << " enemy " << i << " walks on its ground";
      EXPECT_GT(body->position().x, left) << level << " enemy " << i;
      EXPECT_LT(body->position().x, right) << level << " enemy " << i;
    }
    // The counter of living enemies must still equal the table's number, which shows that none was
    // counted out during the three seconds.
    EXPECT_EQ(Variables::Levels::LevelEnemies.at(n), Variables::Levels::EnemyTable().at(n)) << level << ": nobody fell";
  }
}

// A player for the first level: walks towards the enemy, fires when it is close, walks
// into the bubble that holds it, then walks out of the level.
TEST_F(LevelScenes, TheFirstLevelCanBeFinished) {
  game.load("Level1");
  ASSERT_TRUE(game.driver.runUntil([] { return Variables::Player::ControlsEnabled; }, 5));
  eng::Object* hero = world.find("Player");
  eng::Object* enemy = world.findWithTag("EnemyParent");
  ASSERT_TRUE(hero && enemy);
  // The enemy may be gone once its bubble is popped. A Ref can be asked whether its object still
  // exists, which a plain pointer can't, and trapped() asks this before it looks inside.
  eng::Ref<eng::Object> zombie = enemy->ref();
  auto trapped = [&] { return zombie && zombie->find("Bubble")->activeSelf(); };
  auto heroX = [&] { return hero->position().x; };
  // Fire at the walking zombie until it is trapped.
  bool caught = game.driver.runUntil(
      [&] {
        if (trapped()) return true;
        float dx = zombie->find("Enemy")->position().x - heroX();
        // The two distances overlap on purpose of the approach: at 5 he only walks, at 3.5 he
        // walks and fires, and at 2 he stands and fires. With a gap between them he could stop out
        // of range and do nothing.
        if (dx > 3) game.driver.hold(eng::Key::D, 0.1f);
        if (dx < 4) game.driver.press(eng::Key::E);
        return false;
      },
      20);
  ASSERT_TRUE(caught) << "hero at " << heroX() << ", zombie at " << zombie->find("Enemy")->position().x;
  // Walk (and jump) into its bubble.
  bool popped = game.driver.runUntil(
      [&] {
        // The count is tested before trapped(), because a popped enemy is no longer trapped either
        // and the loop would otherwise run on to its time limit.
        if (Variables::Levels::LevelEnemies.at(1) == 0) return true;
        if (!trapped()) return false;
        eng::Vec3 b = zombie->find("Bubble/Body")->position();
        // Within 0.3 of the bubble he stops walking, so he doesn't swing from side to side beneath
        // it. Jumping starts already within 1: with the bubble 0.6 to his right he walks and jumps
        // at once.
        if (b.x > heroX() + 0.3f) game.driver.hold(eng::Key::D, 0.05f);
        if (b.x < heroX() - 0.3f) game.driver.hold(eng::Key::A, 0.05f);
        if (std::fabs(b.x - heroX()) < 1) game.driver.press(eng::Key::Space);
        return false;
      },
      20);
  ASSERT_TRUE(popped);
  // The key goes down and stays down for the whole way out, unlike the short holds above. The
  // level counts as finished when the scene has changed to Level2.
  game.driver.keyDown(eng::Key::D);
  EXPECT_TRUE(game.driver.runUntil([&] { return world.sceneName() == "Level2"; }, 30)) << "hero at " << hero->position().x;
}

}  // namespace
