// Level1 played from its first frame to the load of Level2 by keys alone, as a player
// would: a small bot looks at the screen (where the Hero, the enemy, the bubbles and the
// coins are) and presses A, D, E and Space. Afterwards the save file is read back with
// the save inspector, as a bug report would.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/object.h"
#include "support/game_world.h"

namespace {

using eng::Key;
using eng::Object;

constexpr float kMaxSeconds = 120;
constexpr float kFireRange = 5.0f;    // fire when the enemy is this close, on the same level
constexpr float kKeepAway = 1.6f;     // never closer to a walking enemy than this
constexpr float kSameLevel = 0.8f;    // heights this close count as the same floor

class KeyBot {
 public:
  explicit KeyBot(testing_support::GameWorld& g) : g_(g) {}
  // What the bot pressed, as an input script: the same run plays again in a window with
  // `--input` and the same seed.
  eng::InputRecorder recording;

  // One decision per frame: which walking key is held, whether to fire or jump.
  void act() {
    Object* hero = g_.world.find("Player");
    if (!hero) return release();
    eng::Vec2 me = hero->position().xy();
    if (auto bubble = nearest("EnemyBubble", me)) return chase(me, *bubble, true);
    if (auto enemy = nearestWalkingEnemy(me)) return attack(me, *enemy);
    for (const char* coin : {"BronzeCoin", "SilverCoin", "GoldCoin", "HastePotion", "SpeedPotion", "LongShotPotion"})
      if (auto c = nearest(coin, me)) return chase(me, *c, false);
    walk(Key::D);  // nothing left: out through the opened right wall
  }

 private:
  std::optional<eng::Vec2> nearest(const char* tag, eng::Vec2 me) const {
    std::optional<eng::Vec2> best;
    for (Object* o : g_.world.findAllWithTag(tag)) {
      eng::Vec2 p = o->position().xy();
      if (!best || eng::distance(p, me) < eng::distance(*best, me)) best = p;
    }
    return best;
  }
  std::optional<eng::Vec2> nearestWalkingEnemy(eng::Vec2 me) const {
    std::optional<eng::Vec2> best;
    for (Object* parent : g_.world.findAllWithTag("EnemyParent")) {
      Object* enemy = parent->find("Enemy");
      if (!enemy || !enemy->activeInHierarchy()) continue;
      eng::Vec2 p = enemy->position().xy();
      if (!best || eng::distance(p, me) < eng::distance(*best, me)) best = p;
    }
    return best;
  }
  void attack(eng::Vec2 me, eng::Vec2 enemy) {
    float dx = enemy.x - me.x;
    bool sameLevel = std::fabs(enemy.y - me.y) < kSameLevel;
    if (sameLevel && std::fabs(dx) < kKeepAway) return walk(dx > 0 ? Key::A : Key::D);
    if (sameLevel && std::fabs(dx) < kFireRange) {
      face(dx);
      if (++fireTick_ % 20 == 0) tap(Key::E);
      return;
    }
    walk(dx > 0 ? Key::D : Key::A);
  }
  void chase(eng::Vec2 me, eng::Vec2 target, bool jumpUp) {
    float dx = target.x - me.x;
    if (jumpUp && target.y - me.y > 0.9f && std::fabs(dx) < 1.5f && ++jumpTick_ % 15 == 0) tap(Key::Space);
    walk(dx > 0 ? Key::D : Key::A);
  }
  void face(float dx) {
    // A one-frame tap turns the Hero without walking him far.
    Key k = dx > 0 ? Key::D : Key::A;
    if (facing_ != k) {
      release();
      tap(k);
      facing_ = k;
    } else {
      release();
    }
  }
  void tap(Key k) {
    g_.driver.press(k);
    recording.keyDown(g_.driver.frame(), k);
    recording.keyUp(g_.driver.frame() + 1, k);
  }
  void walk(Key k) {
    if (held_ == k) return;
    release();
    g_.driver.keyDown(k);
    recording.keyDown(g_.driver.frame(), k);
    held_ = k;
    facing_ = k;
  }
  void release() {
    if (held_) {
      g_.driver.keyUp(*held_);
      recording.keyUp(g_.driver.frame(), *held_);
    }
    held_.reset();
  }

  testing_support::GameWorld& g_;
  std::optional<Key> held_;
  std::optional<Key> facing_ = Key::D;
  int fireTick_ = 0;
  int jumpTick_ = 0;
};

nlohmann::json inspectSave(const std::filesystem::path& file) {
  std::string cmd = std::string(SUD_BINARY) + " save dump " + file.string() + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  EXPECT_EQ(pclose(p), 0);
  return nlohmann::json::parse(out);
}

TEST(Level1Playthrough, KeysAloneFinishTheLevelAndTheSaveRecordsIt) {
  testing_support::GameWorld g;
  g.load("Level1");
  KeyBot bot(g);
  bool reached = g.driver.runUntil(
      [&] {
        bot.act();
        return g.world.sceneName() == "Level2";
      },
      kMaxSeconds);
  ASSERT_TRUE(reached) << "still in " << g.world.sceneName() << " after " << g.driver.seconds() << " s";

  RecordProperty("seconds", std::to_string(g.driver.seconds()));
  if (const char* file = std::getenv("SUD_PLAYTHROUGH_SCRIPT")) std::ofstream(file) << bot.recording.text(g.driver.frame());
  nlohmann::json save = inspectSave(g.dataFile("data.dat"));
  RecordProperty("save", save.dump());
  EXPECT_EQ(save["IsIntroDisplayed"], true) << "entering level 1 counts as having seen the intro";
  ASSERT_TRUE(save["LevelsCompletedWithCoins"].contains("1")) << save.dump();
  // The purse recorded is what the Hero held at the wall: the zombie's drops.
  EXPECT_NE(save["LevelsCompletedWithCoins"]["1"], "0") << save.dump();
  EXPECT_EQ(save["ShootInterval"], 0.5);
  EXPECT_EQ(save["MoveSpeed"], 3);
  EXPECT_FLOAT_EQ(save["BubbleDistance"].get<float>(), 0.4f);
}

}  // namespace
