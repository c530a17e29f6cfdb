// A player made of keys: it looks at the screen (where the Hero, the enemies, the
// bubbles and the coins are) and presses A, D, E and Space, nothing else. It clears a
// level the way a player would: shoot the walking enemies, pop the trapped ones, pick
// up what falls out, walk out through the opened wall.
#pragma once

#include <cmath>
#include <optional>

#include "platform/input_script.h"
#include "platform/object.h"
#include "support/game_world.h"

namespace testing_support {


class KeyBot {
 public:
  static constexpr float kFireRange = 5.0f;  // fire when the enemy is this close, on the same floor
  static constexpr float kKeepAway = 1.6f;   // never closer to a walking enemy than this
  static constexpr float kSameLevel = 0.8f;  // heights this close count as the same floor

  explicit KeyBot(GameWorld& g) : g_(g) {}
  // What the bot pressed, as an input script: the same run plays again in a window with
  // `--input` and the same seed.
  eng::InputRecorder recording;

  // One decision per frame: which walking key is held, whether to fire or jump.
  void act() {
    eng::Object* hero = g_.world.find("Player");
    if (!hero) return release();
    eng::Vec2 me = hero->position().xy();
    if (auto bubble = nearest("EnemyBubble", me)) return chase(me, *bubble, true);
    if (auto enemy = nearestWalkingEnemy(me)) return attack(me, *enemy);
    for (const char* coin : {"BronzeCoin", "SilverCoin", "GoldCoin", "HastePotion", "SpeedPotion", "LongShotPotion"})
      if (auto c = nearest(coin, me)) return chase(me, *c, false);
    walk(eng::Key::D);  // nothing left: out through the opened right wall
  }

 private:
  std::optional<eng::Vec2> nearest(const char* tag, eng::Vec2 me) const {
    std::optional<eng::Vec2> best;
    for (eng::Object* o : g_.world.findAllWithTag(tag)) {
      eng::Vec2 p = o->position().xy();
      if (!best || eng::distance(p, me) < eng::distance(*best, me)) best = p;
    }
    return best;
  }
  std::optional<eng::Vec2> nearestWalkingEnemy(eng::Vec2 me) const {
    std::optional<eng::Vec2> best;
    for (eng::Object* parent : g_.world.findAllWithTag("EnemyParent")) {
      eng::Object* enemy = parent->find("Enemy");
      if (!enemy || !enemy->activeInHierarchy()) continue;
      eng::Vec2 p = enemy->position().xy();
      if (!best || eng::distance(p, me) < eng::distance(*best, me)) best = p;
    }
    return best;
  }
  void attack(eng::Vec2 me, eng::Vec2 enemy) {
    float dx = enemy.x - me.x;
    bool sameLevel = std::fabs(enemy.y - me.y) < kSameLevel;
    if (sameLevel && std::fabs(dx) < kKeepAway) return walk(dx > 0 ? eng::Key::A : eng::Key::D);
    if (sameLevel && std::fabs(dx) < kFireRange) {
      face(dx);
      if (++fireTick_ % 20 == 0) tap(eng::Key::E);
      return;
    }
    walk(dx > 0 ? eng::Key::D : eng::Key::A);
  }
  void chase(eng::Vec2 me, eng::Vec2 target, bool jumpUp) {
    float dx = target.x - me.x;
    if (jumpUp && target.y - me.y > 0.9f && std::fabs(dx) < 1.5f && ++jumpTick_ % 15 == 0) tap(eng::Key::Space);
    walk(dx > 0 ? eng::Key::D : eng::Key::A);
  }
  void face(float dx) {
    // A one-frame tap turns the Hero without walking him far.
    eng::Key k = dx > 0 ? eng::Key::D : eng::Key::A;
    if (facing_ != k) {
      release();
      tap(k);
      facing_ = k;
    } else {
      release();
    }
  }
  void tap(eng::Key k) {
    g_.driver.press(k);
    recording.keyDown(g_.driver.frame(), k);
    recording.keyUp(g_.driver.frame() + 1, k);
  }
  void walk(eng::Key k) {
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

  GameWorld& g_;
  std::optional<eng::Key> held_;
  std::optional<eng::Key> facing_ = eng::Key::D;
  int fireTick_ = 0;
  int jumpTick_ = 0;
};


// Plays the current level until `scene` has loaded; false if `seconds` run out first.
inline bool playUntilScene(GameWorld& g, const std::string& scene, float seconds) {
  KeyBot bot(g);
  return g.driver.runUntil(
      [&] {
        bot.act();
        return g.world.sceneName() == scene;
      },
      seconds);
}

}  // namespace testing_support
