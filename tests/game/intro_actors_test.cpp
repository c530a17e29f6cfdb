// The intro's actors on their real templates (knight, princess, dragon, fire), and the
// intro's buttons, music and sleep setting on the real scene.
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/audio/sound_source.h"
#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/render/animator.h"
#include "platform/services/app_facts.h"
#include "platform/ui/image.h"
#include "scenes/story_flame_controller.h"
#include "scenes/story_knight_controller.h"
#include "scenes/story_princess_controller.h"
#include "shared/game_data.h"
#include "support/game_world.h"

namespace {

// Puts the intro's actors on a plain strip of ground and steps physics, checking that bodies,
// layers and animation flags agree; then opens the real Intro scene and works its buttons. Actors
// are set up between being made and the next step, so their settings are in place before they
// move. Flames are followed through weak references, which turn false when the flame is destroyed.
// Scene tests prepare audio or services first, since open() loads the scene and runs its first
// frame.
constexpr float kGroundTop = -2.35f;

class StoryActors : public ::testing::Test {
 protected:
  StoryActors() {
    eng::Object& ground = w.createObject("Ground");
    ground.setLayer(w.layers().require("Platform"));
    // The box is 1 high and centred on its object, so its centre goes half a unit below the wanted
    // top: -2.85 puts the surface at -2.35.
    ground.setPosition(eng::Vec3{0, kGroundTop - 0.5f, 0});
    ground.add<eng::BoxCollider>().size = {60, 1};
  }
  eng::Object& make(const char* templatePath, eng::Vec3 at) { return w.instantiate(templatePath, at); }
  void seconds(float s) { g.driver.stepSeconds(s); }

  testing_support::GameWorld g;
  // Bound to g.world, so g has to stay declared above it; members are initialised in the order of
  // declaration.
  eng::World& w = g.world;
};

TEST_F(StoryActors, AKnightWalksInHisAnimationWheneverHisBodyMoves) {
  eng::Object& knight = make("Prefabs/Characters/Knight", {0, 0, 0});
  auto& am = *knight.get<eng::Animator>();
  // He starts at height 0, well above the ground, and is still falling after three frames.
  g.driver.stepFrames(3);
  EXPECT_TRUE(am.getBool("SoldierWalking")) << "only falling still counts as moving";
  seconds(1.5f);
  ASSERT_EQ(knight.get<eng::Body>()->velocity().y, 0) << "he stands on the ground";
  EXPECT_FALSE(am.getBool("SoldierWalking"));
  // At rest his centre is 0.75 above the surface, at -1.6. Other tests place actors at that height
  // to start them standing.
  EXPECT_NEAR(knight.position().y, kGroundTop + 0.75f, 0.02f);
  knight.get<eng::Body>()->setVelocity({-2, 0});
  g.driver.step();
  EXPECT_TRUE(am.getBool("SoldierWalking"));
}

TEST_F(StoryActors, FireBurnsAKnightWhoThenLetsTheNextFlamePass) {
  eng::Object& front = make("Prefabs/Characters/Knight", {3, kGroundTop + 0.75f, 0});
  eng::Object& behind = make("Prefabs/Characters/Knight", {5, kGroundTop + 0.75f, 0});
  seconds(0.5f);
  int playerLayer = w.layers().require("Player");
  EXPECT_EQ(front.layer(), playerLayer);

  // Returns a weak reference and not the flame itself, because the flame is destroyed when it hits
  // and the callers wait for just that.
  auto fire = [&](float angle) {
    eng::Object& flame = make("Prefabs/Objects/IntroFire", {0, kGroundTop + 1.05f, 0});
    flame.get<FlameController>()->FlameAngle = angle;
    return flame.ref();
  };
  eng::Ref<eng::Object> first = fire(1);
  ASSERT_TRUE(g.driver.runUntil([&] { return !first; }, 5)) << "the flame is gone at its first contact";
  g.driver.stepFrames(2);
  EXPECT_TRUE(front.get<KnightController>()->IsKnightDead);
  EXPECT_EQ(front.get<eng::Animator>()->currentStateName(), "Dying");
  // Leaving the Player layer is what lets the second flame through, yet the new layer must still
  // collide with the ground, or the body would fall.
  EXPECT_EQ(front.layer(), w.layers().require("Void"));
  EXPECT_NEAR(front.position().y, kGroundTop + 0.75f, 0.02f) << "burnt, he still lies on the ground";
  EXPECT_FALSE(behind.get<KnightController>()->IsKnightDead);

  eng::Ref<eng::Object> second = fire(2);
  // The knight behind stands at x 5, past the first one at 3, so this flame can only reach him by
  // crossing the body.
  ASSERT_TRUE(g.driver.runUntil([&] { return !second; }, 5));
  g.driver.stepFrames(2);
  EXPECT_TRUE(behind.get<KnightController>()->IsKnightDead) << "the second flame passed the first knight";
}

TEST_F(StoryActors, AKnightWithoutALayerWhenDeadDiesAgainAtEveryHit) {
  eng::Object& knight = make("Prefabs/Characters/Knight", {3, kGroundTop + 0.75f, 0});
  // Cleared before any flame is fired, so death has no layer to move him to: he stays on Player,
  // where the next flame hits him again.
  knight.get<KnightController>()->LayerWhenDead = {};
  seconds(0.5f);
  for (int hit = 0; hit < 2; ++hit) {
    eng::Ref<eng::Object> flame = make("Prefabs/Objects/IntroFire", {0, kGroundTop + 1.05f, 0}).ref();
    ASSERT_TRUE(g.driver.runUntil([&] { return !flame; }, 5)) << "hit " << hit;
    g.driver.step();
    EXPECT_EQ(knight.get<eng::Animator>()->currentStateName(), "Dying");
  }
  EXPECT_TRUE(knight.get<KnightController>()->IsKnightDead);
  EXPECT_EQ(knight.layer(), w.layers().require("Player"));
}

TEST_F(StoryActors, OtherContactsLeaveAKnightAlive) {
  eng::Object& knight = make("Prefabs/Characters/Knight", {0, 0, 0});
  // The fall gives him a real contact, with the ground, which must not be taken for fire.
  seconds(1);  // he has landed on the ground
  EXPECT_FALSE(knight.get<KnightController>()->IsKnightDead);
  EXPECT_NE(knight.get<eng::Animator>()->currentStateName(), "Dying");
}

TEST_F(StoryActors, TheFireFliesStraightWithItsImpulse) {
  struct Case {
    float force, angle, speed;
  };
  // The expected speed is force times angle: 2 times 1.5 gives 3. So the angle acts here as a
  // factor on the impulse and does not turn the flight.
  for (Case c : {Case{1, 1, 1}, Case{1, 2, 2}, Case{2, 1.5f, 3}}) {
    eng::Object& flame = make("Prefabs/Objects/IntroFire", {-20, 2, 0});
    flame.get<FlameController>()->FlameForce = c.force;
    flame.get<FlameController>()->FlameAngle = c.angle;
    seconds(1);
    EXPECT_NEAR(flame.get<eng::Body>()->velocity().x, c.speed, 1e-4f);
    EXPECT_NEAR(flame.position().y, 2, 1e-4f) << "no gravity";
    // Destroyed and stepped away, so that this flame is gone before the next one appears at the
    // same place.
    flame.destroy();
    g.driver.step();
  }
}

TEST_F(StoryActors, APrincessWalksWhileToldAndFacesHerWay) {
  struct Case {
    float speed;
    float turn;
  };
  // Walking left, at negative speed, she keeps her rotation of 0; walking right she is turned by
  // 180 degrees about y. The sign of the speed alone decides this.
  for (Case c : {Case{-3, 0}, Case{3, 180}}) {
    eng::Object& princess = make("Prefabs/Characters/Princess", {0, kGroundTop + 0.75f, 0});
    auto& controller = *princess.get<PrincessController>();
    controller.MoveSpeed = c.speed;
    controller.IsMoving = true;
    g.driver.stepFrames(10);
    EXPECT_EQ(princess.get<eng::Body>()->velocity().x, c.speed);
    EXPECT_TRUE(princess.get<eng::Animator>()->getBool("Walking"));
    EXPECT_EQ(princess.localRotation().y, c.turn);
    // Only the flag is cleared while MoveSpeed stays set, so the animation must follow IsMoving
    // and not the speed she was given.
    controller.IsMoving = false;
    g.driver.step();
    EXPECT_FALSE(princess.get<eng::Animator>()->getBool("Walking"));
    princess.destroy();
    g.driver.step();
  }
}

TEST_F(StoryActors, TheDragonWalksInItsAnimationWhileItsBodyMoves) {
  eng::Object& dragon = make("Prefabs/Characters/IntroDragon", {0, 0, 0});
  auto& am = *dragon.get<eng::Animator>();
  g.driver.stepFrames(5);
  EXPECT_FALSE(am.getBool("DragonMoving")) << "a kinematic dragon does not fall";
  EXPECT_EQ(dragon.position().y, 0);
  // The movement is straight up, so the flag has to look at the vertical speed as well as the
  // horizontal one.
  dragon.get<eng::Body>()->setVelocity({0, 0.5f});
  g.driver.step();
  EXPECT_TRUE(am.getBool("DragonMoving"));
}

class IntroScreen : public ::testing::Test {
 protected:
  void open() {
    g.load("Intro");
    g.driver.step();
  }
  eng::Image& musicImage() { return *g.world.find("BtnMusic")->get<eng::Image>(); }
  testing_support::GameWorld g;
};

TEST_F(IntroScreen, KeepsTheScreenAwakeFromItsFirstFrame) {
  // The service belongs to the world and not to the scene, so it can be asked before the Intro is
  // loaded, which shows that the scene makes the change.
  auto* facts = g.world.system<eng::AppFacts>();
  ASSERT_TRUE(facts);
  EXPECT_FALSE(facts->keepingAwake());
  open();
  EXPECT_TRUE(facts->keepingAwake());
}

TEST_F(IntroScreen, TheMusicButtonShowsAndSwitchesTheGlobalVolume) {
  auto* audio = g.world.system<eng::Audio>();
  // Set before the scene opens, as the button has to choose its first picture from the volume it
  // finds.
  audio->setVolume(0);
  open();
  EXPECT_EQ(musicImage().pictureName(), "no-music");
  g.driver.stepSeconds(2);  // the scene opens black, and the fader takes touches until clear
  g.driver.click("BtnMusic");
  g.driver.stepFrames(2);
  EXPECT_EQ(audio->volume(), 1);
  EXPECT_EQ(musicImage().pictureName(), "music");
  g.driver.click("BtnMusic");
  g.driver.stepFrames(2);
  EXPECT_EQ(audio->volume(), 0);
}

TEST_F(IntroScreen, OpensOnItsCalmMusicFadingIn) {
  open();
  auto& relax = *g.world.find("AuRelax")->get<eng::SoundSource>();
  EXPECT_TRUE(relax.isPlaying());
  // One frame in, the music already plays but is still quiet; 2.5 seconds later the fade must have
  // ended at exactly full volume.
  EXPECT_LT(relax.volume(), 0.2f);
  g.driver.stepSeconds(2.5f);
  EXPECT_EQ(relax.volume(), 1);
}

TEST_F(IntroScreen, SkipDuringAnyBeatLeadsToLevelOneAfterTheFade) {
  // The same world is used for all three times, so each pass after the first opens the Intro from
  // Level1, and its seconds count from that opening.
  for (float skipAt : {1.0f, 27.0f, 45.0f}) {
    SCOPED_TRACE(skipAt);
    open();
    g.driver.stepSeconds(skipAt);
    g.driver.click("BtnSkip");
    // Three frames are enough for the click to be handled but not for the fade, so a skip that
    // changed scene at once would fail here.
    g.driver.stepFrames(3);
    EXPECT_EQ(g.world.sceneName(), "Intro") << "the screen fades out first";
    ASSERT_TRUE(g.driver.runUntil([&] { return g.world.sceneName() == "Level1"; }, 3));
  }
}

TEST_F(IntroScreen, ExitGoesBackToTheMenuAndTheIntroIsStillUnseen) {
  open();
  g.driver.stepSeconds(3);
  g.driver.click("BtnExit");
  ASSERT_TRUE(g.driver.runUntil([&] { return g.world.sceneName() == "Menu"; }, 3));
  // Asked once the Menu is open: the record must have outlived the Intro scene, and leaving by
  // this button must not mark the intro as seen.
  ASSERT_TRUE(GameData::Data);
  EXPECT_FALSE(GameData::Data->IsIntroDisplayed);
}

}  // namespace
