// The pick-up pop-ups: the won coin, the amount won and the potion message rise on game
// time and are gone on time; they stand still while the game is paused.
#include <gtest/gtest.h>

#include "game/level_test_support.h"
#include "objects/coin_num_won_controller.h"
#include "objects/coin_won_controller.h"
#include "objects/message_controller.h"
#include "platform/object.h"
#include "platform/render/world_text.h"
#include "shared/variables.h"

namespace {

using level_test::LevelWorld;

// The scene holds no objects of its own, so only the pop-ups under test rise and vanish. They are
// made either bare, with just a text and a controller, or from the prefabs, where pictures and
// sizes count too.
class PopUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    level_test::addScene(g.world, "Empty", {{"objects", level_test::json::array()}});
    g.world.loadScene("Empty");
    g.driver.step();
  }
  // Steps until `seconds` of game time have passed since `from`.
  void runFor(double from, float seconds) {
    // The extra second ends the wait if game time stands still. Calls with the same `from` do not
    // add up: 0.25 and then 0.35 run only 0.1 s more.
    g.driver.runUntil([&] { return g.world.time.time >= from + seconds; }, seconds + 1);
  }
  // Returns a Ref and not the object, because the controller removes it at the end of its life and
  // the tests see that by the Ref turning false.
  template <class T>
  eng::Ref<eng::Object> bare(const char* name) {
    eng::Object& o = g.world.createObject(name);
    o.add<eng::WorldText>();
    o.add<T>();
    return o.ref();
  }
  LevelWorld g;
};

struct Timing {
  const char* what;
  float lifetime;
  float speed;
};

TEST_F(PopUpTest, EachPopUpRisesAtItsSpeedAndIsGoneAtTheEndOfItsLife) {
  const std::pair<Timing, eng::Ref<eng::Object>> cases[] = {
      {{"won coin", 0.3f, 2}, bare<CoinWonController>("Coin")},
      {{"amount won", 1, 0.5f}, bare<CoinNumWonController>("Amount")},
      {{"message", 1, 0.5f}, bare<MessageController>("Message")},
  };
  double start = g.world.time.time;
  runFor(start, 0.25f);
  for (auto& [t, o] : cases) {
    ASSERT_TRUE(o) << t.what;
    float risen = o->position().y;
    // The elapsed time comes from the clock, as runFor stops on the first frame at or after its
    // mark. At 0.25 s the coin is near 2 * 0.25 = 0.5 and the others near 0.125; the tolerance is
    // the way covered in a thirtieth of a second.
    EXPECT_NEAR(risen, t.speed * float(g.world.time.time - start), t.speed / 30) << t.what;
  }
  // Past the coin's 0.3 s and well before the others' 1 s, which 0.95 and 1.05 bracket below.
  runFor(start, 0.35f);
  EXPECT_FALSE(cases[0].second);
  EXPECT_TRUE(cases[1].second);
  runFor(start, 0.95f);
  EXPECT_NEAR(cases[2].second->position().y, 0.5f * 0.95f, 0.02f);
  runFor(start, 1.05f);
  EXPECT_FALSE(cases[1].second);
  EXPECT_FALSE(cases[2].second);
}

TEST_F(PopUpTest, WhilePausedPopUpsNeitherRiseNorGo) {
  eng::Ref<eng::Object> coin = bare<CoinWonController>("Coin");
  g.driver.step();
  g.world.time.timeScale = 0;
  float y = coin->position().y;
  // More than six times the coin's life, so a pop-up that counted unscaled time would be gone.
  g.driver.stepSeconds(2);
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->position().y, y);
  g.world.time.timeScale = 1;
  // The paused seconds did not count, and its 0.3 s run out as usual once time moves again.
  g.driver.stepSeconds(0.35f);
  EXPECT_FALSE(coin);
}

TEST_F(PopUpTest, TheCoinPopUpsShowTheAmountWonWhenTheyWereMade) {
  const std::pair<const char*, const char*> cases[] = {
      {"Prefabs/Objects/BronzeCoinWon", "0.1"}, {"Prefabs/Objects/SilverCoinWon", "0.5"},
      {"Prefabs/Objects/GoldCoinWon", "1"}};
  for (auto& [path, amount] : cases) {
    // Set before the pop-up is made, since that is when it takes the amount. The 7 written before
    // the first step would show up if it read the value later.
    Variables::Coins::CoinWon = *eng::Decimal::parse(amount);
    eng::Object& popUp = g.world.instantiate(path, {2, 3, 10});
    Variables::Coins::CoinWon = 7;  // later changes do not reach it
    g.driver.step();
    auto* text = popUp.getInChildren<eng::WorldText>();
    ASSERT_TRUE(text) << path;
    EXPECT_EQ(text->text, amount) << path;
    EXPECT_FLOAT_EQ(text->size, 0.5f) << path;
    EXPECT_TRUE(popUp.getInChildren<CoinWonController>()) << path;
  }
}

TEST_F(PopUpTest, TheCoinPopUpsPictureAndAmountRiseThroughTheWorldAtTheirOwnSpeeds) {
  for (const char* path :
       {"Prefabs/Objects/BronzeCoinWon", "Prefabs/Objects/SilverCoinWon", "Prefabs/Objects/GoldCoinWon"}) {
    SCOPED_TRACE(path);
    eng::Object& popUp = g.world.instantiate(path, {2, 3, 10});
    // Followed separately, each through its own controller's object, because the picture goes well
    // before the amount does.
    eng::Ref<eng::Object> picture = &popUp.getInChildren<CoinWonController>()->object();
    eng::Ref<eng::Object> amount = &popUp.getInChildren<CoinNumWonController>()->object();
    float pictureFrom = picture->position().y, amountFrom = amount->position().y;
    double start = g.world.time.time;
    runFor(start, 0.25f);
    ASSERT_TRUE(picture);
    float t = float(g.world.time.time - start);
    // After 0.25 s the picture should be 0.5 higher. If the amount's motion carried it as well, it
    // would be 2.5 * 0.25 = 0.625 higher, outside the tolerance.
    EXPECT_NEAR(picture->position().y - pictureFrom, 2 * t, 0.05f) << "2 units a second, whatever carries it";
    EXPECT_NEAR(amount->position().y - amountFrom, 0.5f * t, 0.02f);
    runFor(start, 1.05f);
    EXPECT_FALSE(amount);
  }
}

TEST_F(PopUpTest, AMessageShowsTheTextItsMakerSetsRightAfterMakingIt) {
  eng::Object& message = g.world.instantiate("Prefabs/Objects/Message", {0, 0, 10});
  // Set after the making but before the first step, so the controller may not fix its text any
  // earlier than that step.
  message.getInChildren<MessageController>()->Text = "Speed Potion";
  eng::Ref<eng::Object> ref = message.ref();
  double start = g.world.time.time;
  g.driver.step();
  auto* text = message.getInChildren<eng::WorldText>();
  EXPECT_EQ(text->text, "Speed Potion");
  EXPECT_FLOAT_EQ(text->size, 0.4f);
  // 0.98 and 1.02 bracket the one-second life closely; at 0.98 the message has risen 0.5 * 0.98 =
  // 0.49.
  runFor(start, 0.98f);
  ASSERT_TRUE(ref);
  EXPECT_NEAR(ref->position().y, 0.49f, 0.02f);
  runFor(start, 1.02f);
  EXPECT_FALSE(ref);
}

}  // namespace
