// What the Hero touches, on the real Player, coin, potion, bubble and pop-up templates:
// coins and potions picked up, deadly layers, bubbles popped or bounced on, bridges.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "objects/enemy_parent_controller.h"
#include "objects/i_bubble_controller.h"
#include "objects/message_controller.h"
#include "objects/player_controller.h"
#include "platform/audio/sound_source.h"
#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/render/sprite.h"
#include "shared/game_data.h"
#include "shared/variables.h"
#include "support/game_world.h"
#include "support/temp_assets.h"
#include "ui/all_items_controller.h"

namespace {

namespace fs = std::filesystem;
using eng::Decimal;
using nlohmann::json;
using P = Variables::Player;

// The Hero's origin rests 0.75 above the ground's top face, which is the gap between these two
// heights. Both must change together, because the scenes below place ground from the first and
// objects from the second.
constexpr float kGroundTop = -2.034854f;
constexpr float kStandingY = -1.284854f;
constexpr float kHeroX = -5;

// Builds the value from text because a float literal could not hold amounts such as 0.1 exactly.
// The parse result is dereferenced unchecked, so the text must be a valid number.
Decimal dec(const char* text) { return *Decimal::parse(text); }

json at(json object, float x, float y) {
  object["position"] = {x, y};
  return object;
}
// The 0.4 drop puts the item at y -1.684854, which is 0.35 above the ground's top and in the path
// of a walking Hero.
json item(const std::string& kind, float x) {
  return at({{"template", "Prefabs/Objects/" + kind}}, x, kStandingY - 0.4f);
}
// The position is the box's centre, so a top face at a given height needs a y half the box height
// lower. The layer is a parameter because several tests differ only in what the touched box's
// layer is.
json box(const std::string& name, const std::string& layer, float x, float y, float w, float h) {
  return at({{"name", name}, {"layer", layer}, {"components", {{{"type", "BoxCollider"}, {"size", {w, h}}}}}}, x, y);
}

class PlayerContactsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& e : fs::directory_iterator(SUD_TEST_ASSETS))
      if (e.path().filename() != "scenes") testing_support::linkTree(e.path(), assets.dir / e.path().filename());
    objects = json::parse(R"([
      {"name": "GameData", "components": [{"type": "GameData"}]},
      {"template": "Prefabs/Characters/Player", "set": {"Player": {"position": [0, 0]}}}])");
    // The parsed [0, 0] only creates the entry; the constants cannot be written inside the raw
    // string, so they are filled in here.
    objects[1]["set"]["Player"]["position"] = {kHeroX, kStandingY};
  }
  // Builds the scene with the extra objects and lets the Hero settle.
  void start(const json& extra, bool ground = true, const PersistentData& saved = {}) {
    json all = objects;
    if (ground) all.push_back(box("Ground", "Platform", 0, kGroundTop - 0.5f, 80, 1));
    for (const json& o : extra) all.push_back(o);
    assets.write("scenes/Field.json", json{{"objects", all}}.dump());
    game = std::make_unique<testing_support::GameWorld>(assets.root());
    // The saved data goes to disk before the load, so the scene's GameData finds it there when it
    // starts.
    savePersistentData(game->dataFile(GameData::kFileName), saved);
    game->load("Field");
    player = game->world.find("Player");
    hero = player->get<PlayerController>();
    game->driver.stepFrames(2);
    P::ControlsEnabled = true;
    P::ActionsEnabled = true;
  }
  // Walks right until `done` or the time runs out.
  bool walkRightUntil(const std::function<bool()>& done, float seconds = 2) {
    return game->driver.runUntil(
        [&] {
          if (player->activeSelf()) hero->MoveRight();
          return done();
        },
        seconds);
  }
  // Reads the file anew on each call, so a test sees what was really written and not the values
  // held in memory. The result is a temporary: a pointer found in it is good only within the same
  // expression.
  PersistentData onDisk() { return loadPersistentData(game->dataFile(GameData::kFileName)).data; }
  int layer(const char* name) { return game->world.layers().index(name); }
  eng::SoundSource* sound(const char* child) { return player->find(child)->get<eng::SoundSource>(); }

  // Declared before the world, so it is destroyed after it and the asset folder outlives the game
  // that uses it.
  testing_support::TempAssets assets;
  json objects;
  std::unique_ptr<testing_support::GameWorld> game;
  // Both pointers belong to the world and are set afresh by start().
  eng::Object* player = nullptr;
  PlayerController* hero = nullptr;
};

TEST_F(PlayerContactsTest, ACoinAddsItsExactValueShowsItAndGoes) {
  struct Case {
    const char* kind;
    const char* value;
  };
  // Each pass expects the coin's own value as the total, for example 0.5 for silver and not 0.6
  // after the bronze pass, so it also relies on a new start emptying the purse.
  for (Case c : {Case{"BronzeCoin", "0.1"}, Case{"SilverCoin", "0.5"}, Case{"GoldCoin", "1"}}) {
    start(json::array({item(c.kind, kHeroX + 1)}));
    eng::Object* coin = game->world.find(c.kind);
    ASSERT_NE(coin, nullptr);
    // The raw pointer cannot tell whether the coin still exists; this reference turns false once
    // it is removed.
    eng::Ref<eng::Object> coinRef = coin;
    // The move to the Void layer marks the touch. The coin itself lingers, hidden, while its sound
    // plays, which is why it can still be inspected below.
    ASSERT_TRUE(walkRightUntil([&] { return coin->layer() == layer("Void"); })) << c.kind;
    EXPECT_EQ(Variables::Coins::CoinWon, dec(c.value)) << c.kind;
    EXPECT_EQ(Variables::Coins::TotalCoins, dec(c.value)) << c.kind;
    EXPECT_FALSE(coin->getInChildren<eng::Sprite>()->shown());
    EXPECT_TRUE(coin->getInChildren<eng::SoundSource>()->isPlaying());
    eng::Object* popUp = game->world.find(std::string(c.kind) + "Won(Clone)");
    ASSERT_NE(popUp, nullptr) << c.kind;
    EXPECT_EQ(popUp->position().z, 10.0f);
    game->driver.stepSeconds(0.25f);
    EXPECT_FALSE(coinRef) << "removed 0.2 s after the touch";
  }
}

TEST_F(PlayerContactsTest, TenBronzeCoinsMakeExactlyOneAndAFirstAttemptSavesNothing) {
  json coins = json::array();
  // The coins stand from 0.8 to 4.85 units ahead of the Hero, hence the longer time limit for the
  // walk.
  for (int i = 0; i < 10; ++i) coins.push_back(item("BronzeCoin", kHeroX + 0.8f + 0.45f * float(i)));
  start(coins);
  // Comparing with exactly 1 is the point: ten additions of a binary 0.1 would miss it by a
  // rounding error.
  walkRightUntil([&] { return Variables::Coins::TotalCoins == 1; }, 4);
  EXPECT_EQ(Variables::Coins::TotalCoins, 1);
  EXPECT_TRUE(onDisk().LevelsCompletedWithCoins.empty()) << "the purse is saved when the level is finished";
}

TEST_F(PlayerContactsTest, ACoinInAReplayedLevelIsSavedAtOnce) {
  PersistentData saved;
  // An entry for level 3 in the saved data is what makes this a replay. Its 2 plus a silver coin's
  // 0.5 must give 2.5 on disk without the level being finished.
  saved.LevelsCompletedWithCoins.set(3, dec("2"));
  start(json::array({item("SilverCoin", kHeroX + 1)}), true, saved);
  Variables::Levels::CurrentLevel = 3;
  Variables::Coins::TotalCoins = dec("2");
  walkRightUntil([&] { return Variables::Coins::TotalCoins == dec("2.5"); });
  ASSERT_NE(onDisk().LevelsCompletedWithCoins.find(3), nullptr);
  EXPECT_EQ(*onDisk().LevelsCompletedWithCoins.find(3), dec("2.5"));
}

TEST_F(PlayerContactsTest, APotionGoesIntoTheItemBarWithItsMessage) {
  // The scene needs an item bar of its own, since the potion is expected to end up in it.
  json bar = json::parse(R"({"name": "AllItems", "components": [{"type": "Canvas"}, {"type": "AllItemsController"}]})");
  start(json::array({bar, item("HastePotion", kHeroX + 1)}));
  eng::Object* potion = game->world.find("HastePotion");
  ASSERT_TRUE(walkRightUntil([&] { return potion->layer() == layer("Void"); }));
  auto* items = game->world.find("AllItems")->get<AllItemsController>();
  EXPECT_TRUE(items->holds("HastePotion"));
  EXPECT_EQ(GameData::Data->ShootInterval, 0.2f);
  ASSERT_TRUE(onDisk().Items.contains("HastePotion"));
  eng::Object* message = game->world.find("Message(Clone)");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->get<MessageController>()->Text, "Rapid-Fire Potion");
  EXPECT_NEAR(message->position().y, potion->position().y + 0.3f, 0.05) << "made above the potion; it rises";
}

TEST_F(PlayerContactsTest, EveryDeadlyLayerKillsHimOnceAndTakesBackHisImprovedValues) {
  for (const char* deadly : {"Enemy", "EnemyProjectile", "EnemyInvulnerable", "Water", "Trap"}) {
    PersistentData improved;
    // All three values differ from the 0.5, 3 and 0.4 expected after the death, so an untouched
    // save would fail the checks.
    improved.ShootInterval = 0.2f;
    improved.MoveSpeed = 4;
    improved.BubbleDistance = 0.65f;
    // The box has nothing but a collider, so its layer alone decides the outcome. Its lower edge
    // is 0.05 above the ground, keeping the two apart.
    start(json::array({box("Deadly", deadly, kHeroX + 1, kStandingY - 0.3f, 0.4f, 0.8f)}), true, improved);
    eng::Ref<eng::Object> killer = game->world.find("Deadly");
    ASSERT_TRUE(walkRightUntil([&] { return !player->activeSelf(); })) << deadly;
    eng::Object* dying = game->world.find("PlayerDying");
    ASSERT_NE(dying, nullptr) << deadly;
    EXPECT_NEAR(dying->position().x, player->position().x, 1e-4);
    EXPECT_FALSE(P::ControlsEnabled);
    PersistentData saved = onDisk();
    EXPECT_EQ(saved.ShootInterval, 0.5f) << deadly;
    EXPECT_EQ(saved.MoveSpeed, 3.0f) << deadly;
    EXPECT_EQ(saved.BubbleDistance, 0.4f) << deadly;
    // One more step lets a removal take effect before the reference is read.
    game->driver.step();
    EXPECT_EQ(bool(killer), std::string(deadly) != "EnemyProjectile") << "only a projectile is removed";
  }
}

TEST_F(PlayerContactsTest, AfterADeathInWaterTheFigureSinksThroughIt) {
  // The water reaches from 1 to 2 units below the standing height, and with no ground the Hero
  // falls straight into it. The final check therefore asks for a full unit below its bottom.
  json water = box("Water", "Water", kHeroX, kStandingY - 1.5f, 4, 1);
  start(json::array({water}), false);
  ASSERT_TRUE(game->driver.runUntil([&] { return !player->activeSelf(); }, 2));
  eng::Object* dying = game->world.find("PlayerDying");
  game->driver.stepSeconds(1.5f);
  EXPECT_LT(dying->position().y, kStandingY - 3) << "below the water's bottom";
}

TEST_F(PlayerContactsTest, WalkingIntoAnEmptyBubblePopsItWithItsSound) {
  start(json::array({at({{"template", "Prefabs/Objects/BigBubble"}}, kHeroX + 1.2f, kStandingY - 0.1f)}));
  auto* bubble = game->world.find("BigBubble")->find("Body")->get<IBubbleController>();
  eng::Ref<IBubbleController> ref = bubble;
  // The reference is tested first because the bubble may already be gone when the condition is
  // polled, and reading its flag would then be invalid.
  ASSERT_TRUE(walkRightUntil([&] { return !ref || ref->IsPoped; }));
  EXPECT_TRUE(sound("AuBubblePop")->isPlaying());
  EXPECT_GE(sound("AuBubblePop")->time(), 0.4f) << "the clip's pop starts 0.4 s in";
  EXPECT_FALSE(sound("AuEnemyPop")->isPlaying());
}

TEST_F(PlayerContactsTest, PoppingTrappedEnemiesLowersTheCountAndAChainOfTwoThrowsSilverAndBronze) {
  struct Case {
    int enemies;
    size_t silver, bronze;
  };
  // A single trapped enemy yields no coins; two popped together yield one silver and one bronze.
  for (Case c : {Case{1, 0, 0}, Case{2, 1, 1}}) {
    json zombies = json::array();
    for (int i = 0; i < c.enemies; ++i)
      zombies.push_back(at({{"template", "Prefabs/Characters/Zombie1"}}, kHeroX + 1.6f + 1.0f * float(i), kStandingY));
    start(zombies);
    Variables::Levels::CurrentLevel = 4;
    // Read after the start and compared as a difference, so the test does not depend on how many
    // enemies level 4 has.
    int before = Variables::Levels::LevelEnemies[4];
    for (eng::Object* parent : game->world.findAllWithTag("EnemyParent"))
      parent->get<EnemyParentController>()->SetBubbleActive();
    game->driver.stepFrames(3);  // the bubbles find each other
    ASSERT_TRUE(walkRightUntil([&] { return sound("AuEnemyPop")->isPlaying(); })) << c.enemies;
    // With two enemies the count must already be down by two when the first pop is heard, although
    // the walk stops there: one touch pops both.
    EXPECT_EQ(Variables::Levels::LevelEnemies[4], before - c.enemies);
    size_t silver = 0, bronze = 0;
    game->world.forEachObject([&](eng::Object& o) {
      silver += o.name() == "SilverCoin(Clone)";
      bronze += o.name() == "BronzeCoin(Clone)";
    });
    EXPECT_EQ(silver, c.silver) << c.enemies << " enemies";
    EXPECT_EQ(bronze, c.bronze) << c.enemies << " enemies";
  }
}

TEST_F(PlayerContactsTest, LandingOnABubbleFromAboveBouncesHim) {
  start(json::array({at({{"template", "Prefabs/Objects/BigBubble"}}, kHeroX + 3, kStandingY + 0.2f)}));
  auto* bubble = game->world.find("BigBubble")->find("Body")->get<IBubbleController>();
  // He is placed directly over the bubble's centre, 2.3 units above it, so he comes down on top
  // and not against its side.
  player->setPosition(eng::Vec2{bubble->object().position().x, kStandingY + 2.5f});
  eng::Body* body = player->get<eng::Body>();
  // Falling gives a negative vertical speed, so an upward speed above 5 can only follow a bounce.
  bool bounced = game->driver.runUntil([&] { return body->velocity().y > 5; }, 2);
  EXPECT_TRUE(bounced);
  EXPECT_TRUE(sound("AuBubbleJumb")->isPlaying());
  EXPECT_FALSE(bubble->IsPoped);
}

TEST_F(PlayerContactsTest, ThrownCoinsFanOutInTableOrderEachDrawnAboveTheLast) {
  // This coin only has to exist, so that the drawing order starts at 20. It lies 6 units away and
  // its name has no clone suffix, which keeps it out of the list collected below.
  start(json::array({item("GoldCoin", kHeroX + 6)}));
  eng::Contact touched;
  touched.otherPosition = {2, 1};
  // Called directly, with no step before the checks, so gravity has not yet changed the speeds and
  // the coins are still at the contact's x of 2.
  hero->ThrowCoins({"SilverCoin", "GoldCoin", "BronzeCoin", "SilverCoin", "SilverCoin"}, touched);
  std::vector<eng::Object*> thrown;
  game->world.forEachObject([&](eng::Object& o) {
    if (o.name().ends_with("Coin(Clone)")) thrown.push_back(&o);
  });
  ASSERT_EQ(thrown.size(), 5u);
  const std::vector<std::string> names{"SilverCoin", "GoldCoin", "BronzeCoin", "SilverCoin", "SilverCoin"};
  for (size_t i = 0; i < thrown.size(); ++i) {
    eng::Body* body = thrown[i]->get<eng::Body>();
    EXPECT_EQ(thrown[i]->name(), names[i] + "(Clone)");
    EXPECT_EQ(thrown[i]->layer(), layer("Ignored"));
    EXPECT_EQ(thrown[i]->get<eng::Sprite>()->sortingOrder, 20 + int(i)) << "one coin was already there";
    // Speed times mass recovers the impulse whatever a coin weighs. Sideways it runs from -0.0016
    // for the first coin through 0 for the third to 0.0016 for the fifth, while the upward 0.006
    // is the same for all.
    float impulseX = body->velocity().x * body->currentMass();
    EXPECT_NEAR(impulseX, (float(i) - 2) * 0.0008f, 1e-6) << i;
    EXPECT_NEAR(body->velocity().y * body->currentMass(), 0.006f, 1e-6) << i;
    EXPECT_EQ(thrown[i]->position().x, 2.0f);
  }
}

TEST_F(PlayerContactsTest, ABridgeShowsHisBubbleOnlyOnceTheLevelIsComplete) {
  // Ground, a bridge from x -4 to -2, ground again.
  json bridge = box("Bridge", "Platform", -3, kGroundTop - 0.5f, 2, 1);
  bridge["tag"] = "Bridge";
  // The left ground ends at x -4 and the right one begins at -2, so the three tops form one level
  // floor. The Hero starts at -5, one unit before the bridge.
  json path = json::array({box("GroundLeft", "Platform", -14, kGroundTop - 0.5f, 20, 1), bridge,
                           box("GroundRight", "Platform", 8, kGroundTop - 0.5f, 20, 1)});
  start(path, false);
  eng::Object* bubble = player->find("Bubble");
  walkRightUntil([&] { return player->position().x > -3; });
  EXPECT_FALSE(bubble->activeSelf()) << "the level is not complete yet";

  start(path, false);
  // The second start replaced the world, so the earlier bubble pointer is stale and has to be
  // fetched again.
  bubble = player->find("Bubble");
  Variables::Levels::IsLevelComplete = true;
  ASSERT_TRUE(walkRightUntil([&] { return bubble->activeSelf(); }));
  // Half a unit of slack before the bridge's edge at -4 allows for the Hero's width, as his side
  // reaches the bridge before his centre does.
  EXPECT_GT(player->position().x, -4.5f);
  ASSERT_TRUE(walkRightUntil([&] { return !bubble->activeSelf(); }));
  EXPECT_GT(player->position().x, -2.0f) << "hidden again once off the bridge";
}

}  // namespace
