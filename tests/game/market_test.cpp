// The market panel inside a level scene (the shared level part with a small map): its
// tiles, buying potions with exact coins, the purse in the save, and the rewarded video.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/level_test_support.h"
#include "platform/audio/sound_source.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/object.h"
#include "platform/services/local_ads.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui.h"
#include "scenes/level_loader.h"
#include "shared/game_data.h"
#include "shared/persistent_data.h"
#include "shared/variables.h"
#include "support/game_world.h"
#include "ui/all_items_controller.h"
#include "ui/level_ui_controller.h"

namespace {

using eng::Decimal;

class Market : public ::testing::Test {
 protected:
  // The level is added to the world before it is loaded, and the tests begin with the market still
  // closed. They open it themselves with the purse they need.
  void SetUp() override {
    level_test::addLevel(g.world, 1);
    g.load("Level1");
    g.driver.stepSeconds(1);  // the level has faded in, and its coin counter has read the purse
  }
  // The purse is set before the market is shown, and two frames then let the tiles take up the new
  // amount. Calling it again with the market already open is fine, and the test of the buy buttons
  // does so for every row.
  void open(Decimal coins) {
    Variables::Coins::TotalCoins = coins;
    g.world.find("Buttons")->get<LevelUIController>()->ShowMarket();
    g.driver.stepFrames(2);
  }
  eng::Object& market() { return *g.world.find("Market"); }
  // The tiles in the row's order: three potions, then the video.
  std::vector<eng::Object*> tiles() {
    std::vector<eng::Object*> out;
    // Matches names that begin with "MarketItem", so other children of the panel are left out and
    // don't shift the indexes.
    for (auto& child : market().children())
      if (child->name().find("MarketItem") == 0) out.push_back(child.get());
    return out;
  }
  // The row is collected anew on every call, so no stale tile is kept between two openings. A
  // missing tile makes at() throw instead of reading past the end.
  eng::Object& potion(int i) { return *tiles().at(i); }
  std::string label(eng::Object& tile, const char* child) { return tile.find(child)->get<eng::Label>()->text; }
  eng::Button& buyButton(int i) { return *potion(i).find("BtnBuy")->get<eng::Button>(); }
  // The click goes through the UI system and not straight to a handler, so a button that takes no
  // press is put to the test as well.
  void click(eng::Object& button) {
    g.world.system<eng::Ui>()->click(button);
    g.driver.stepFrames(2);
  }
  void buy(int i) { click(*potion(i).find("BtnBuy")); }
  AllItemsController& bar() { return *AllItemsController::find(g.world); }
  // Reads the save file from disk each time, so a test sees what was really written and not what
  // the game holds in memory.
  PersistentData saved() { return loadPersistentData(g.dataFile(GameData::kFileName)).data; }

  testing_support::GameWorld g;
};

TEST_F(Market, ShowsThreePotionsThenTheVideoInARow) {
  open(5);
  auto row = tiles();
  ASSERT_EQ(row.size(), 4u);
  struct Expected {
    const char *icon, *title, *desc;
  };
  const Expected potions[] = {
      {"RedPotion", "Rapid-Fire Potion", "Increases the firing rate of bubbles. Lasts 1 min."},
      {"GreenPotion", "Speed Potion", "Increases the Hero's movement speed. Lasts 1 min."},
      {"LongShotPotion", "Long-Shot Potion", "Increases the distance that bubbles travel. Lasts 1 min."},
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(potions[i].title);
    EXPECT_EQ(row[i]->find("Icon")->get<eng::Image>()->picturePath(), std::string("Sprites/Objects/") + potions[i].icon);
    EXPECT_EQ(label(*row[i], "Title"), potions[i].title);
    EXPECT_EQ(label(*row[i], "Desc"), potions[i].desc);
    EXPECT_EQ(label(*row[i], "Price"), "5");
  }
  EXPECT_TRUE(row[3]->find("BtnWatch"));
  auto* ui = g.world.system<eng::Ui>();
  // Compares the three neighbouring pairs, so the centres must rise strictly from left to right.
  for (int i = 0; i + 1 < 4; ++i) EXPECT_LT(ui->centerOf(*row[i]).x, ui->centerOf(*row[i + 1]).x);
  EXPECT_EQ(g.world.time.timeScale, 0) << "play stands still behind the market";
}

TEST_F(Market, ABuyButtonIsUsableExactlyWhileThePurseHoldsThePriceAndSaysWhenItIsNot) {
  struct Case {
    // Amounts are kept as text and parsed to Decimal, so that 12.3 less 5 is exactly 7.3, with no
    // rounding from a binary fraction.
    const char* coins;
    bool usable;
    const char* after;  // the purse after a click on the first tile
  };
  // The price is 5, so the rows sit on it, just under it at 4.9, a whole coin under it, at nothing
  // and above it.
  const Case cases[] = {{"5", true, "0"}, {"4.9", false, "4.9"}, {"4", false, "4"}, {"0", false, "0"},
                        {"12.3", true, "7.3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    open(*Decimal::parse(c.coins));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(buyButton(i).interactable, c.usable) << "tile " << i;
      // A button that takes no press says why.
      eng::Object& button = *potion(i).find("BtnBuy");
      EXPECT_EQ(button.find("Text")->activeInHierarchy(), c.usable) << "\"Buy\" on tile " << i;
      EXPECT_EQ(button.find("NotEnough")->activeInHierarchy(), !c.usable) << "\"Not enough coins\" on tile " << i;
    }
    // The click is made even when the button is unusable. The purse must then stay as it was, so
    // 4.9 is still 4.9 afterwards.
    buy(0);
    EXPECT_EQ(Variables::Coins::TotalCoins, *Decimal::parse(c.after));
  }
}

TEST_F(Market, BuyingWithExactlyFiveCoinsEmptiesThePurseAndEveryButton) {
  open(5);
  buy(1);
  EXPECT_EQ(Variables::Coins::TotalCoins, Decimal(0));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(buyButton(i).interactable) << "tile " << i;
  EXPECT_TRUE(potion(1).get<eng::SoundSource>()->isPlaying()) << "the buy sound plays while the game stands still";
  // With the purse at 0 this second purchase must have no effect: the potion doesn't reach the
  // item bar.
  buy(2);
  EXPECT_FALSE(bar().holds("LongShotPotion"));
}

TEST_F(Market, EachTileGivesItsPotionUnderTheItemBarsName) {
  // In the order of the tiles. The first potion is HastePotion to the item bar and the save,
  // although its tile shows the RedPotion icon and the title Rapid-Fire Potion.
  const char* items[] = {"HastePotion", "SpeedPotion", "LongShotPotion"};
  // Three potions at 5 each use up the 15 coins exactly, which the last line confirms.
  open(15);
  for (int i = 0; i < 3; ++i) {
    buy(i);
    EXPECT_TRUE(bar().holds(items[i]));
    ASSERT_TRUE(saved().Items.find(items[i])) << items[i];
    EXPECT_EQ(*saved().Items.find(items[i]), 1.0f);
  }
  EXPECT_EQ(Variables::Coins::TotalCoins, Decimal(0));
}

TEST_F(Market, BuyingAPotionAgainRestartsItsTimerAndCostsAgain) {
  open(10);
  buy(0);
  // The market is closed by hand here. Time has to run again, or the potion's timer would stand
  // still and there would be nothing to restart.
  Variables::UI::IsMarketOpen = false;
  g.world.time.timeScale = 1;
  g.driver.stepSeconds(5);
  eng::Image* fill = bar().imageOf("HastePotion");
  ASSERT_TRUE(fill);
  // Makes sure that the timer has visibly run down, since otherwise a full image after the second
  // purchase would prove nothing.
  ASSERT_LT(fill->fillAmount(), 1);
  // Opens with what is left, 5 of the 10 coins, so the second purchase brings the purse to 0.
  open(Variables::Coins::TotalCoins);
  buy(0);
  EXPECT_EQ(bar().imageOf("HastePotion")->fillAmount(), 1);
  EXPECT_EQ(Variables::Coins::TotalCoins, Decimal(0));
}

TEST_F(Market, ThePurseAfterPayingIsSavedUnderTheLevelBefore) {
  struct Case {
    int level;
    int key;
  };
  // The key is the current level less one: level 1 writes to 0 and level 7 to 6. Only the variable
  // changes between the two rounds; the scene stays Level1. Both entries must be in the file at
  // the end, so the second write keeps the first.
  for (Case c : {Case{1, 0}, Case{7, 6}}) {
    SCOPED_TRACE(c.level);
    Variables::Levels::CurrentLevel = c.level;
    open(*Decimal::parse("12.5"));
    buy(0);
    PersistentData data = saved();
    ASSERT_TRUE(data.LevelsCompletedWithCoins.find(c.key));
    EXPECT_EQ(*data.LevelsCompletedWithCoins.find(c.key), *Decimal::parse("7.5"));
  }
  EXPECT_EQ(saved().LevelsCompletedWithCoins.size(), 2u) << "level 1's entry is key 0 although no level is done";
}

TEST_F(Market, MoneySpentStaysSpentWhenTheLevelStartsAgain) {
  open(*Decimal::parse("12.5"));
  buy(2);
  // The second load has to bring back the 7.5 coins left after paying, not the 12.5 held before.
  g.load("Level1");
  g.driver.stepSeconds(1);
  EXPECT_EQ(Variables::Coins::TotalCoins, *Decimal::parse("7.5"));
}

class MarketVideo : public Market {
 protected:
  void SetUp() override {
    // The base class has to load the level first, since the market and its tiles are looked up in
    // it.
    Market::SetUp();
    ads = g.world.system<eng::LocalAdsService>();
    ASSERT_TRUE(ads);
    // Starts the service's warm-up, so the tests begin before any video is ready.
    ads->initialize("test", true);
    open(3);
    watch = row(3).find("BtnWatch");
    // Drops what was logged during loading, so that logged() sees only lines that come from the
    // test itself.
    eng::clearLoggedLines();
  }
  eng::Object& row(int i) { return *tiles().at(i); }
  bool logged(const std::string& part) {
    const auto& lines = eng::loggedLines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  eng::LocalAdsService* ads = nullptr;
  eng::Object* watch = nullptr;
};

TEST_F(MarketVideo, TheWatchButtonWaitsForAVideo) {
  EXPECT_FALSE(watch->get<eng::Button>()->interactable) << "the service is still warming up";
  click(*watch);
  EXPECT_FALSE(ads->showing());
  // The warm-up goes on although the open market has stopped the game's time, so it doesn't depend
  // on the time scale. The extra 0.1 keeps the check clear of the exact end.
  g.driver.stepSeconds(float(eng::LocalAdsService::kWarmUpSeconds) + 0.1f);
  EXPECT_TRUE(watch->get<eng::Button>()->interactable);
}

TEST_F(MarketVideo, AVideoWatchedToTheEndAddsTwentyCoinsAndASkippedOneNothing) {
  g.driver.stepSeconds(float(eng::LocalAdsService::kWarmUpSeconds) + 0.1f);
  click(*watch);
  ASSERT_TRUE(ads->showing());
  EXPECT_FALSE(watch->get<eng::Button>()->interactable) << "no second video while one shows";
  ASSERT_TRUE(g.driver.runUntil([&] { return !ads->showing(); }, float(ads->videoSeconds()) + 1));
  g.driver.stepFrames(2);
  // The 3 coins from the set-up and the 20 of the reward. Before the video the purse was below the
  // price of 5, so the usable buy button checked below is a result of the reward.
  EXPECT_EQ(Variables::Coins::TotalCoins, Decimal(23));
  EXPECT_TRUE(logged("Finished"));
  EXPECT_TRUE(buyButton(0).interactable) << "the coins can be spent at once";

  // Removes the lines of the first video, so that the second one is judged by its own.
  eng::clearLoggedLines();
  g.driver.stepFrames(3);
  click(*watch);
  ASSERT_TRUE(ads->showing());
  // The skip comes just after the time from which the service allows it, and well short of a
  // finished video, so the purse must stay at 23.
  g.driver.stepSeconds(float(ads->skipAfterSeconds()) + 0.1f);
  ads->skip();
  g.driver.stepFrames(3);
  EXPECT_EQ(Variables::Coins::TotalCoins, Decimal(23));
  EXPECT_TRUE(logged("Skipped"));
}

TEST_F(MarketVideo, TheRewardWaitsForTheNextWriteOfThePurse) {
  g.driver.stepSeconds(float(eng::LocalAdsService::kWarmUpSeconds) + 0.1f);
  click(*watch);
  ASSERT_TRUE(g.driver.runUntil([&] { return !ads->showing(); }, float(ads->videoSeconds()) + 1));
  g.driver.stepFrames(2);
  // The reward is in the purse but not yet in the file. The next purchase writes both changes
  // together: 3 and 20 less 5 leaves 18, under key 0 for level 1.
  EXPECT_FALSE(saved().LevelsCompletedWithCoins.find(0)) << "a video alone writes nothing";
  buy(0);
  EXPECT_EQ(*saved().LevelsCompletedWithCoins.find(0), Decimal(18));
}

// The tiles the market makes and the icons it gives them are checked when a level loads,
// not when the player first opens the market.
class MarketSpawns : public testing::TestWithParam<const char*> {};

TEST_P(MarketSpawns, AMissingTileOrIconFailsTheLevelsLoadNotTheMarket) {
  level_test::AssetsWithout assets(GetParam());
  testing_support::GameWorld game(assets.path());
  installLevelLoader(game.world);
  // Cuts off .json and .png alike, because the error names templates and pictures without an
  // extension.
  std::string path = std::filesystem::path(GetParam()).replace_extension().string();
  try {
    game.load("Level1");
    FAIL() << "Level1 loaded without " << GetParam();
  } catch (const eng::DataError& e) {
    EXPECT_NE(e.reason.find("a MarketController loads '" + path + "' during play"), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(TilesAndIcons, MarketSpawns,
                         testing::Values("Prefabs/UI/MarketItem.json", "Prefabs/UI/MarketItemAdReward.json",
                                         "Sprites/Objects/GreenPotion.png"),
                         [](const testing::TestParamInfo<const char*>& file) {
                           // The case is named after the file's stem, such as MarketItemAdReward.
                           // Two files with the same stem in different folders would clash, as
                           // GoogleTest needs unique names.
                           return std::filesystem::path(file.param).stem().string();
                         });

}  // namespace
