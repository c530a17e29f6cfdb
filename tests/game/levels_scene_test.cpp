// The level selection played from its scene: the page it opens on, which buttons show
// completed, which one can be chosen, the arrows, the background cross-fade, choosing the
// next level, and the start-over warning for any other.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "menu_test_support.h"
#include "platform/log.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/levels_scene_controller.h"
#include "shared/game_data.h"
#include "shared/variables.h"
#include "ui/progress_warning_ui_controller.h"

namespace {

using testing_support::GameWorld;

// The scene opens black; its buttons take touches once the fader has cleared.
constexpr float kFaderClears = 1.5f;

// A game opened on the level selection with a given save, and short ways to read and press what is
// on the screen. The controller pointer belongs to the Levels scene, so tests that leave the scene
// go on through g instead.
class LevelsScene {
 public:
  explicit LevelsScene(const PersistentData& save) {
    // The save has to be on disk before the scene loads, since the page it opens on depends on it.
    menu_test::writeSave(g, save);
    g.load("Levels");
    g.driver.stepSeconds(kFaderClears);
    sc = g.world.find("SceneControl")->get<LevelsSceneController>();
  }

  // Buttons are counted by their position on the page, 1 to 10, and not by level: position 3 on
  // page 1 is level 13.
  eng::Object& button(int position) { return *g.world.findPath("LevelsScreen/Levels/BtnLevel" + std::to_string(position)); }
  std::string picture(int position) { return button(position).get<eng::Image>()->pictureName(); }
  bool usable(int position) { return button(position).get<eng::Button>()->interactable; }
  // Gives the whole list in ascending order, so that comparing it also proves that no other button
  // can be pressed.
  std::vector<int> usablePositions() {
    std::vector<int> out;
    for (int p = 1; p <= 10; ++p)
      if (usable(p)) out.push_back(p);
    return out;
  }
  bool shown(const std::string& path) { return g.world.findPath(path)->activeSelf(); }
  bool leftArrow() { return shown("LevelsScreen/BtnLeft"); }
  bool rightArrow() { return shown("LevelsScreen/BtnRight"); }
  bool startOver() { return shown("LevelsScreen/Controls/Buttons/BtnStartOver"); }
  bool playAgain() { return shown("LevelsScreen/Controls/Buttons/BtnPlayAgain"); }
  // The frames after the click let its effects reach the scene before the test looks. They are few
  // enough that a fade begun by the click is still running.
  void click(const std::string& name) {
    g.driver.click(name);
    g.driver.stepFrames(3);
  }
  eng::Sprite& front() { return *g.world.find("ImgBackgroundFront")->get<eng::Sprite>(); }
  eng::Sprite& back() { return *g.world.find("ImgBackgroundBack")->get<eng::Sprite>(); }

  GameWorld g;
  LevelsSceneController* sc = nullptr;
};

// A save and the screen it must open on. Pages count from 0, while positions and background
// pictures count from 1.
struct PageCase {
  const char* name;
  PersistentData save;
  int page;
  std::vector<std::string> pictures;  // positions 1 to 10
  std::vector<int> usable;
  bool left, right;
};

// Completed positions come first, then the next one, and the rest are locked: pictures(2, 3,
// "Level3") gives Level1Complete, Level2Complete, Level3 and seven times locked. A next of
// completeUpTo or less would never show, because the completed test comes first.
std::vector<std::string> pictures(int completeUpTo, int next, const std::string& nextPicture) {
  std::vector<std::string> out;
  for (int p = 1; p <= 10; ++p)
    out.push_back(p <= completeUpTo ? "Level" + std::to_string(p) + "Complete"
                  : p == next       ? nextPicture
                                    : "locked");
  return out;
}

class LevelsOpenOn : public ::testing::TestWithParam<PageCase> {};

TEST_P(LevelsOpenOn, ThePageOfTheNextLevel) {
  const PageCase& c = GetParam();
  LevelsScene s(c.save);
  EXPECT_EQ(s.sc->CurrentLevelGroup, c.page);
  for (int p = 1; p <= 10; ++p) EXPECT_EQ(s.picture(p), c.pictures[p - 1]) << "position " << p;
  EXPECT_EQ(s.usablePositions(), c.usable);
  EXPECT_EQ(s.leftArrow(), c.left);
  EXPECT_EQ(s.rightArrow(), c.right);
  EXPECT_TRUE(s.startOver());
  EXPECT_FALSE(s.playAgain());
  // Until a page is changed both layers show the same picture, so it does not matter how opaque
  // the front one is.
  EXPECT_EQ(s.front().pictureName(), "levels_bg" + std::to_string(c.page + 1));
  EXPECT_EQ(s.back().pictureName(), "levels_bg" + std::to_string(c.page + 1));
}

// The furthest level decides the page, while the number of entries decides the right arrow. Ten
// levels done make level 11 the next, which is position 1 on page 1. Key 0 with levels 1 to 9 is
// also ten entries, so the arrow to page 1 shows, yet level 10 is still the next and the selection
// opens on page 0.
INSTANTIATE_TEST_SUITE_P(
    Progress, LevelsOpenOn,
    ::testing::Values(
        PageCase{"Empty", PersistentData{}, 0, pictures(0, 1, "Level1"), {1}, false, false},
        PageCase{"Levels1To9", menu_test::levelsUpTo(9), 0, pictures(9, 10, "Level10"), {10}, false, false},
        PageCase{"Levels1To10", menu_test::levelsUpTo(10), 1, pictures(0, 1, "Level1"), {1}, true, false},
        PageCase{"Levels1To12", menu_test::levelsUpTo(12), 1, pictures(2, 3, "Level3"), {3}, true, false},
        PageCase{"Key0AndLevels1To9", menu_test::levelsUpTo(9, true), 0, pictures(9, 10, "Level10"), {10}, false, true},
        PageCase{"OnlyKey0", menu_test::progress(true, {0}), 0, pictures(0, 1, "Level1"), {1}, false, false}),
    [](const auto& param) { return std::string(param.param.name); });

// An edited save may name levels the game does not have; the selection plays on from the
// levels it does have and the file keeps the rest as it was.
struct StrayKeysCase {
  const char* name;
  std::vector<int> keys;
  int page;
  std::vector<int> usable;
};
// GoogleTest finds this function through the type's namespace and prints the case by name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const StrayKeysCase& c, std::ostream* os) { *os << c.name; }

class LevelsWithStrayKeys : public ::testing::TestWithParam<StrayKeysCase> {};

TEST_P(LevelsWithStrayKeys, OpenTheLevelAfterTheFurthestRealOne) {
  const StrayKeysCase& c = GetParam();
  PersistentData save = menu_test::progress(true);
  // All keys get the same value, as it is the keys that decide the page here.
  for (int key : c.keys) save.LevelsCompletedWithCoins.set(key, *eng::Decimal::parse("1.5"));
  LevelsScene s(save);
  EXPECT_EQ(s.sc->CurrentLevelGroup, c.page);
  EXPECT_EQ(s.usablePositions(), c.usable);
  // Read back from disk and compared as a whole, so a stray key dropped or rewritten while the
  // selection opened would show.
  EXPECT_EQ(loadPersistentData(s.g.dataFile("data.dat")).data, save);
}

// With 17 and the largest int, 17 is the furthest real level, so 18 is next: page 1, position 8.
// The largest int also catches a search for the next level that adds one to the highest key, which
// would overflow. Level 41 is the first past the last real one, and 0 and -3 lie below the first.
INSTANTIATE_TEST_SUITE_P(
    EditedSaves, LevelsWithStrayKeys,
    ::testing::Values(StrayKeysCase{"Level41", {41}, 0, {1}}, StrayKeysCase{"LevelIntMax", {2147483647}, 0, {1}},
                      StrayKeysCase{"Level17AndIntMax", {17, 2147483647}, 1, {8}},
                      StrayKeysCase{"Level0", {0}, 0, {1}}, StrayKeysCase{"LevelMinus3", {-3}, 0, {1}}),
    [](const auto& param) { return std::string(param.param.name); });

// Ten levels done open page 1, so one click left leads to page 0, where the next level is not to
// be found.
TEST(LevelsSceneTest, PagesBehindShowTheirLevelsCompleteAndNoneUsable) {
  LevelsScene s(menu_test::levelsUpTo(10));
  s.click("BtnLeft");
  EXPECT_EQ(s.sc->CurrentLevelGroup, 0);
  EXPECT_EQ(s.usablePositions(), std::vector<int>{});
  for (int p = 1; p <= 10; ++p) EXPECT_EQ(s.picture(p), "Level" + std::to_string(p) + "Complete");
  EXPECT_FALSE(s.leftArrow());
  EXPECT_TRUE(s.rightArrow()) << "ten entries reach the second page";
}

// The ten entries make page 1 reachable, but the next level is 10, back on page 0. So everything
// on page 1 is locked, even its first position.
TEST(LevelsSceneTest, Key0CountsButPage1HasNoUsableButton) {
  LevelsScene s(menu_test::levelsUpTo(9, true));
  s.click("BtnRight");
  EXPECT_EQ(s.sc->CurrentLevelGroup, 1);
  EXPECT_EQ(s.usablePositions(), std::vector<int>{});
  EXPECT_EQ(s.picture(1), "locked");
  EXPECT_TRUE(s.leftArrow());
  EXPECT_FALSE(s.rightArrow());
}

TEST(LevelsSceneTest, AllFortyDoneOpensOnPage0WithPlayAgainAndArrowsUpToTheLastPage) {
  LevelsScene s(menu_test::levelsUpTo(40));
  EXPECT_EQ(s.sc->CurrentLevelGroup, 0);
  EXPECT_FALSE(s.startOver());
  EXPECT_TRUE(s.playAgain());
  // With no next level left, the selection opens on page 0. Each round checks one page and then
  // moves on, except on the last, where there is no arrow to click.
  for (int page = 0; page < 4; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    EXPECT_EQ(s.sc->CurrentLevelGroup, page);
    EXPECT_EQ(s.usablePositions(), std::vector<int>{});
    EXPECT_EQ(s.picture(10), "Level10Complete");
    EXPECT_EQ(s.leftArrow(), page > 0);
    EXPECT_EQ(s.rightArrow(), page < 3);
    if (page < 3) s.click("BtnRight");
  }
}

// At ten a page, 41 entries would reach a fifth page, so the arrow must be limited by the number
// of pages as well. Three clicks lead from page 0 to page 3.
TEST(LevelsSceneTest, TheLastPageNeverOffersAFifth) {
  // Every level done and an entry under key 0: 41 entries.
  LevelsScene s(menu_test::levelsUpTo(40, true));
  for (int i = 0; i < 3; ++i) s.click("BtnRight");
  EXPECT_EQ(s.sc->CurrentLevelGroup, 3);
  EXPECT_FALSE(s.rightArrow());
}

TEST(LevelsSceneTest, APageChangeFadesTheOldPictureOutOverTheNewOne) {
  LevelsScene s(menu_test::levelsUpTo(12));
  // An unusual tint, so the checks after the fade can tell that alpha alone was changed and the
  // colour kept.
  s.front().color = {0.5f, 0.6f, 0.7f, 1};
  s.click("BtnLeft");
  EXPECT_EQ(s.front().pictureName(), "levels_bg2") << "the page being left";
  EXPECT_EQ(s.back().pictureName(), "levels_bg1") << "the page arrived at";
  float before = s.front().color.a;
  EXPECT_LT(before, 1);
  s.g.driver.stepSeconds(0.2f);
  EXPECT_LT(s.front().color.a, before);
  s.g.driver.stepSeconds(3);
  EXPECT_NEAR(s.front().color.a, 0, 0.001f);
  EXPECT_FLOAT_EQ(s.front().color.r, 0.5f);
  EXPECT_FLOAT_EQ(s.front().color.b, 0.7f);

  // The front picture has just faded to nothing. It must take over the page being left and be
  // nearly opaque again, or this second change would show no fade.
  s.click("BtnRight");
  EXPECT_EQ(s.front().pictureName(), "levels_bg1");
  EXPECT_EQ(s.back().pictureName(), "levels_bg2");
  EXPECT_GT(s.front().color.a, 0.8f) << "every change starts again from the old picture shown";
}

// Twelve levels done open page 1, where position 3 is level 13. Right after the click the scene is
// still Levels, because the fade runs first.
TEST(LevelsSceneTest, TheNextLevelStartsAfterTheFade) {
  LevelsScene s(menu_test::levelsUpTo(12));
  s.click("BtnLevel3");
  EXPECT_EQ(s.g.world.sceneName(), "Levels");
  s.g.driver.stepSeconds(3);
  EXPECT_EQ(Variables::Levels::CurrentLevel, 13);
  // The level number is checked in any case, the scene itself just where the build has that level.
  if (s.g.world.sceneExists("Level13")) {
    EXPECT_EQ(s.g.world.sceneName(), "Level13");
  }
}

TEST(LevelsSceneTest, EmptyProgressStartsLevel1) {
  LevelsScene s(PersistentData{});
  s.click("BtnLevel1");
  ASSERT_TRUE(menu_test::reachScene(s.g, "Level1", 3));
  EXPECT_EQ(Variables::Levels::CurrentLevel, 1);
}

TEST(LevelsSceneTest, AnyOtherLevelOpensTheStartOverWarning) {
  LevelsScene s(menu_test::levelsUpTo(12));
  eng::Object& warning = *s.g.world.findPath("LevelsScreen/ProgressWarning");
  EXPECT_FALSE(warning.activeSelf());
  // The call goes straight to the controller, past the button that would refuse the click.
  // Position 1 on page 1 is level 11, and the warning receives the two numbers separately.
  s.sc->BtnLevelClick(1);  // a completed button cannot be pressed; the rule still holds
  EXPECT_TRUE(warning.activeSelf());
  auto* sc = warning.get<ProgressWarningUIController>();
  EXPECT_EQ(sc->LevelSelected, 1);
  EXPECT_EQ(sc->CurrentLevelGroup, 1);
  s.click("BtnNo");
  EXPECT_FALSE(warning.activeSelf());
  EXPECT_EQ(s.g.world.sceneName(), "Levels");
  // Stops the test here if there is no data, since the next line reads through the pointer. The
  // twelve entries show that answering No costs no progress.
  ASSERT_NE(GameData::Data, nullptr);
  EXPECT_EQ(GameData::Data->LevelsCompletedWithCoins.size(), 12u);
}

TEST(LevelsSceneTest, StartOverAsksThenThrowsTheProgressAwayAndStartsLevel1) {
  LevelsScene s(menu_test::levelsUpTo(12));
  s.click("BtnStartOver");
  EXPECT_TRUE(s.g.world.findPath("LevelsScreen/ProgressWarning")->activeSelf());
  s.click("BtnYes");
  // The file is checked before waiting for Level1, so the emptied progress must be saved by the
  // answer itself and not by the level that follows.
  EXPECT_TRUE(loadPersistentData(s.g.dataFile("data.dat")).data.LevelsCompletedWithCoins.empty());
  EXPECT_TRUE(menu_test::reachScene(s.g, "Level1", 3));
}

// The open exit screen stops game time, yet its buttons must still answer. Both ways out have to
// set the time scale back to 1, or the scene that follows would stand still.
TEST(LevelsSceneTest, TheExitScreenLeadsBackOrToTheMenu) {
  LevelsScene s(menu_test::levelsUpTo(3));
  s.click("BtnExit");
  EXPECT_TRUE(Variables::UI::IsExitScreenOpen);
  EXPECT_EQ(s.g.world.time.timeScale, 0);
  s.click("BtnBack");
  EXPECT_FALSE(Variables::UI::IsExitScreenOpen);
  EXPECT_EQ(s.g.world.time.timeScale, 1);
  s.click("BtnExit");
  s.click("BtnLeave");
  EXPECT_TRUE(menu_test::reachScene(s.g, "Menu", 1));
  EXPECT_EQ(s.g.world.time.timeScale, 1);
}

TEST(LevelsSceneTest, ClicksOnLevelButtonsAreLoggedLockedOnesToo) {
  LevelsScene s(menu_test::levelsUpTo(12));
  // Cleared after the scene has opened, so the list compared below holds nothing but what the
  // click logged. Position 7 on page 1 is level 17, locked while 13 is the next.
  eng::clearLoggedLines();
  s.click("BtnLevel7");
  EXPECT_EQ(eng::loggedLines(), std::vector<std::string>{"CLICK"});
  EXPECT_EQ(s.g.world.sceneName(), "Levels") << "a locked button takes no click";
}

TEST(LevelsSceneTest, OpeningTheSelectionClosesTheMarketFlag) {
  Variables::UI::IsMarketOpen = true;
  LevelsScene s(menu_test::levelsUpTo(3));
  EXPECT_FALSE(Variables::UI::IsMarketOpen);
}

}  // namespace
