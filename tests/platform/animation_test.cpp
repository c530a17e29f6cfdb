// Animation: flags and triggers driving states, clips that end, fades that end exactly on
// their key, clip names read back, time scale 0, unknown names, and bad controller data.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/render/animated_target.h"
#include "platform/render/animator.h"
#include "platform/render/render.h"
#include "platform/render/sprite.h"
#include "platform/world.h"
#include "support/temp_assets.h"

namespace {

// The default step of the tests, so counts of frames below are sixtieths of a second.
constexpr float kFrame = 1.0f / 60;

// Writes a plain 8 by 8 picture, making its folders first. The assertion needs a function that
// returns void, and on failure it leaves only this function, not the test that called it.
void writePicture(const testing_support::TempAssets& assets, const std::string& path) {
  auto file = assets.dir / (path + ".png");
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
  ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

// Stands in for the screen UI's image: anything that implements AnimatedTarget can be animated.
struct FakeImage : eng::Component, eng::AnimatedTarget {
  std::string picture;
  float a = 0;
  eng::Vec2 offset, scale{1, 1};
  void setPicture(const std::string& p) override { picture = p; }
  void setAlpha(float v) override { a = v; }
  float alpha() const override { return a; }
  void setAnimatedOffset(eng::Vec2 o) override { offset = o; }
  void setAnimatedScale(eng::Vec2 s) override { scale = s; }
  template <class C>
  static void describe(eng::ClassInfo<C>&) {}
};

// Walk shows each picture for 0.25 s and repeats. Attacking lasts 2 / 8 = 0.25 s and does not
// loop, so it has an end for an atEnd transition to wait for.
constexpr const char* kHeroClips = R"({"clips": {
  "Idle": {"frames": ["Sprites/Hero/Idle_001"], "fps": 4, "loop": true},
  "Walk": {"frames": ["Sprites/Hero/Walk_001", "Sprites/Hero/Walk_002"], "fps": 4, "loop": true},
  "Attacking": {"frames": ["Sprites/Hero/Hit_001", "Sprites/Hero/Hit_002"], "fps": 8, "loop": false}
}})";

// The part after # picks a clip from the file before it. Attack leads only to Idle, so a Hero who
// strikes while walking passes through Idle before he walks again.
constexpr const char* kHeroController = R"({
  "parameters": {"PlayerWalking": "bool", "Attacking": "trigger"},
  "default": "Idle",
  "states": {"Idle": {"clip": "Animations/Hero#Idle"},
             "Walk": {"clip": "Animations/Hero#Walk"},
             "Attack": {"clip": "Animations/Hero#Attacking"}},
  "transitions": [{"from": "Idle", "to": "Walk", "when": {"PlayerWalking": true}},
                  {"from": "Walk", "to": "Idle", "when": {"PlayerWalking": false}},
                  {"from": "Any", "to": "Attack", "trigger": "Attacking"},
                  {"from": "Attack", "to": "Idle", "atEnd": true}]
})";

// Clear is only the start: once Fade has been set, the states alternate between FadeOut and
// FadeIn. Their clips are written in place and carry a name, so that currentClipName has something
// to give back.
constexpr const char* kFaderController = R"({
  "parameters": {"Fade": "bool"},
  "default": "Clear",
  "states": {"Clear": {"clip": {"alpha": [[0, 0]], "loop": false}},
             "FadeOut": {"clip": {"name": "FadeOut", "alpha": [[0, 0], [0.35, 1]], "loop": false}},
             "FadeIn": {"clip": {"name": "FadeIn", "alpha": [[0, 1], [0.35, 0]], "loop": false}}},
  "transitions": [{"from": "Clear", "to": "FadeOut", "when": {"Fade": true}},
                  {"from": "FadeOut", "to": "FadeIn", "when": {"Fade": false}},
                  {"from": "FadeIn", "to": "FadeOut", "when": {"Fade": true}}]
})";

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pictures have to exist before a controller is loaded, because a clip that names a
    // missing frame is refused.
    for (const char* p : {"Sprites/Hero/Idle_001", "Sprites/Hero/Walk_001", "Sprites/Hero/Walk_002",
                          "Sprites/Hero/Hit_001", "Sprites/Hero/Hit_002"})
      writePicture(assets, p);
    assets.write("Animations/Hero.clips.json", kHeroClips);
    assets.write("Animations/HeroController.json", kHeroController);
    assets.write("Animations/Fader.json", kFaderController);
    world = std::make_unique<eng::World>(eng::WorldOptions{.assetRoot = assets.root(), .headless = true},
                                         std::make_unique<eng::Registry>());
    eng::registerRenderComponents(world->registry());
    // Scenes name components by their registered type, so the registry is filled before any scene
    // is loaded.
    world->registry().add<FakeImage>("FakeImage");
    eng::installRender(*world);
  }

  // The Hero as scene data would make him: a sprite and an animator with its controller.
  eng::Object& loadHero() {
    assets.write("scenes/Test.json", R"({"objects": [{"name": "Player", "components": [
      {"type": "Sprite", "picture": "Sprites/Hero/Idle_001"},
      {"type": "Animator", "controller": "Animations/HeroController"}]}]})");
    world->loadScene("Test");
    return *world->find("Player");
  }

  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) world->frame(dt);
  }

  // Declared before the world so that it is destroyed after it: the files outlive the world that
  // reads them.
  testing_support::TempAssets assets;
  std::unique_ptr<eng::World> world;
};

TEST_F(AnimationTest, FlagsSwitchStatesAndTheClipNameAndPictureFollow) {
  eng::Object& hero = loadHero();
  auto& am = *hero.get<eng::Animator>();
  auto& sr = *hero.get<eng::Sprite>();
  EXPECT_EQ(am.currentStateName(), "Idle");
  EXPECT_EQ(am.currentClipName(), "Idle");
  am.setBool("PlayerWalking", true);
  EXPECT_TRUE(am.getBool("PlayerWalking"));
  frames(1);
  EXPECT_EQ(am.currentClipName(), "Walk");
  EXPECT_EQ(sr.pictureName(), "Walk_001");
  // 16 frames are 0.267 s, just over the 0.25 s that the first picture lasts.
  frames(16);  // past a quarter second at 4 frames a second
  EXPECT_EQ(sr.pictureName(), "Walk_002");
  EXPECT_TRUE(am.isPlaying());
  am.setBool("PlayerWalking", false);
  frames(1);
  EXPECT_EQ(am.currentStateName(), "Idle");
  EXPECT_EQ(sr.pictureName(), "Idle_001");
}

TEST_F(AnimationTest, ATriggerIsUsedUpAndAClipThatEndsLeadsOn) {
  eng::Object& hero = loadHero();
  auto& am = *hero.get<eng::Animator>();
  am.setBool("PlayerWalking", true);
  frames(2);
  am.setTrigger("Attacking");
  frames(1);
  EXPECT_EQ(am.currentClipName(), "Attacking");  // from any state, the walk included
  EXPECT_FALSE(am.getBool("Attacking"));          // used up by the transition
  // 2 pictures at 8 a second: 0.25 s, then on to Idle the frame after its end.
  int n = 0;
  float lastTime = 0;
  bool lastPlaying = true;
  // Time and playing flag are sampled before each frame, so after the loop they hold the last
  // values seen inside Attack. The limit of 60 keeps a state that never ends from hanging the
  // test.
  for (; am.currentStateName() == "Attack" && n < 60; ++n) {
    lastTime = am.normalizedTime();
    lastPlaying = am.isPlaying();
    frames(1);
  }
  EXPECT_GE(lastTime, 1.0f);
  EXPECT_FALSE(lastPlaying);
  // 0.25 s at 60 frames a second is 15 frames, with one to spare either way for the frame on which
  // the transition is taken.
  EXPECT_NEAR(n, 15, 1);
  EXPECT_EQ(am.currentStateName(), "Idle");
  frames(1);
  // PlayerWalking was never cleared, so one frame in Idle is enough to lead on to Walk.
  EXPECT_EQ(am.currentStateName(), "Walk");
  // A trigger set while its state plays starts it over.
  am.setTrigger("Attacking");
  // Five frames are about a third of the 15-frame clip. Only a restart can bring the normalized
  // time back below 0.1.
  frames(5);
  am.setTrigger("Attacking");
  frames(1);
  EXPECT_LT(am.normalizedTime(), 0.1f);
}

// Neither 0.0173 nor 0.1 divides the 0.35 s fade: steps of 0.1 go from 0.3 to 0.4, past the last
// key. The alpha must still stop at exactly 1 or 0, which is why the comparisons are exact.
TEST_F(AnimationTest, AFadeEndsExactlyOnItsKeysAtAnyFrameRate) {
  for (float dt : {kFrame, 0.0173f, 0.1f}) {
    SCOPED_TRACE(dt);
    eng::Object& fader = world->createObject("Fader");
    auto& img = fader.add<FakeImage>();
    auto& am = fader.add<eng::Animator>();
    am.setController("Animations/Fader");
    EXPECT_EQ(img.a, 0.0f);
    am.setBool("Fade", true);
    int n = 0;
    // The limit of 100 frames turns a fade that never reaches its key into a failed check below
    // instead of an endless loop.
    while (img.a != 1.0f && n < 100) {
      frames(1, dt);
      ++n;
      EXPECT_LE(img.a, 1.0f);
    }
    EXPECT_EQ(img.a, 1.0f);
    EXPECT_EQ(am.currentClipName(), "FadeOut");
    frames(3, dt);
    EXPECT_EQ(img.a, 1.0f);  // and stays there
    am.setBool("Fade", false);
    for (n = 0; img.a != 0.0f && n < 100; ++n) frames(1, dt);
    EXPECT_EQ(img.a, 0.0f);
    // Each frame rate gets a new object, so no state or alpha is carried over from the one before.
    fader.destroy();
    frames(1);
  }
}

TEST_F(AnimationTest, TimeScaleZeroFreezesAnimationUnlessItRunsOnRealTime) {
  eng::Object& hero = loadHero();
  auto& am = *hero.get<eng::Animator>();
  am.setBool("PlayerWalking", true);
  frames(3);
  float before = am.normalizedTime();
  world->time.timeScale = 0;
  // The flag changes while time stands still. Neither the clip's time nor the state may move, so
  // the change waits.
  am.setBool("PlayerWalking", false);
  frames(30);
  EXPECT_EQ(am.normalizedTime(), before);
  EXPECT_EQ(am.currentStateName(), "Walk");
  // On real time the waiting flag takes effect in a single frame, although the time scale is still
  // 0.
  am.unscaledTime = true;
  frames(1);
  EXPECT_EQ(am.currentStateName(), "Idle");
  world->time.timeScale = 1;
}

TEST_F(AnimationTest, ShowingAnObjectAgainStartsItsAnimatorOverWithItsFlags) {
  eng::Object& hero = loadHero();
  auto& am = *hero.get<eng::Animator>();
  am.setBool("PlayerWalking", true);
  frames(2);
  am.setTrigger("Attacking");
  frames(1);
  // Hidden in the middle of an attack with the walking flag set, so a kept state and a reset one
  // can be told apart.
  hero.setActive(false);
  frames(2);
  hero.setActive(true);
  // No frame runs between showing and checking. The reset must come with the activation itself,
  // and one frame later the kept flag could already have led on to Walk.
  EXPECT_EQ(am.currentStateName(), "Idle");
  EXPECT_TRUE(am.getBool("PlayerWalking"));
}

TEST_F(AnimationTest, UnknownParameterNamesAreLoggedOnceAndIgnored) {
  eng::setLogQuiet(true);
  // Lines logged earlier would be searched as well, so the log is emptied first.
  eng::clearLoggedLines();
  eng::Object& hero = loadHero();
  auto& am = *hero.get<eng::Animator>();
  am.setBool("DragonMoving", true);
  am.setBool("DragonMoving", false);
  am.setTrigger("DragonMoving");
  EXPECT_FALSE(am.getBool("DragonMoving"));
  int lines = 0;
  for (const std::string& l : eng::loggedLines())
    if (l.find("DragonMoving") != std::string::npos) ++lines;
  // Three sets and one read use the unknown name, and together they may log only one line.
  EXPECT_EQ(lines, 1);
  // The quiet setting is not part of the fixture, so it has to be switched back here for the tests
  // that follow.
  eng::setLogQuiet(false);
}

TEST_F(AnimationTest, OffsetAndScaleKeysMoveOnlyTheDrawing) {
  assets.write("Animations/Bounce.json", R"({"default": "Up", "states": {"Up": {"clip":
    {"offset": [[0, 0, 0], [0.5, 0, 1]], "scale": [[0, 1, 1], [0.5, 2, 2]], "loop": false}}}})");
  eng::Object& o = world->createObject("Chest");
  o.setPosition(eng::Vec3{3, 0, 0});
  auto& sr = o.add<eng::Sprite>();
  sr.setPicture("Sprites/Hero/Idle_001");  // 8 px: a quarter unit
  auto& am = o.add<eng::Animator>();
  am.setController("Animations/Bounce");
  // 40 frames are 0.667 s, past the last keys at 0.5 s, so the final offset and scale are in
  // force.
  frames(40);
  EXPECT_EQ(o.position().y, 0.0f);
  EXPECT_FLOAT_EQ(sr.bounds().center.y, 1.0f);
  // Extents are half sizes: 8 px are 0.25 units wide, scaled by 2 that is 0.5, and half of it is
  // 0.25.
  EXPECT_FLOAT_EQ(sr.bounds().extents.x, 0.25f);
}

struct BadController {
  const char* what;
  const char* json;
  // The line the error must name, counted from 1 by the \n in the JSON text.
  int line;
  // A piece of text that the error message must contain.
  const char* mentions;
};

// The controller "Animations/Bad" written as given is refused, naming its file and line.
void expectRefused(const testing_support::TempAssets& assets, const BadController& c) {
  SCOPED_TRACE(c.what);
  assets.write("Animations/Bad.json", c.json);
  // Every case overwrites the same file and reads it in a world of its own, so nothing loaded for
  // an earlier case can answer for it.
  eng::World w(eng::WorldOptions{.assetRoot = assets.root(), .headless = true}, std::make_unique<eng::Registry>());
  eng::installRender(w);
  try {
    w.system<eng::Animations>()->library().controller("Animations/Bad");
    // Reached only if the bad data was taken. Only DataError is caught, so any other exception
    // fails the test as well.
    FAIL() << "accepted";
  } catch (const eng::DataError& e) {
    EXPECT_NE(e.file.find("Animations/Bad.json"), std::string::npos) << e.what();
    EXPECT_EQ(e.line, c.line) << e.what();
    EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
  }
}

TEST_F(AnimationTest, AControllerBasedOnAnotherReadsTheBasesClipsFromItsOwnFile) {
  // The shared walker names its clips "#<Clip>"; each kind names the file they come from.
  assets.write("Animations/Walker.json", R"({"parameters": {"PlayerWalking": "bool"}, "default": "Idle",
    "states": {"Idle": {"clip": "#Idle"}, "Walk": {"clip": "#Walk"}},
    "transitions": [{"from": "Idle", "to": "Walk", "when": {"PlayerWalking": true}}]})");
  assets.write("Animations/HeroWalker.json", R"({"base": "Animations/Walker", "clips": "Animations/Hero",
    "parameters": {"Attacking": "trigger"},
    "states": {"Attack": {"clip": "#Attacking"}},
    "transitions": [{"from": "Any", "to": "Attack", "trigger": "Attacking"}]})");
  auto c = world->system<eng::Animations>()->library().controller("Animations/HeroWalker");
  // Idle and Walk come from the base and Attack is added. Parameters and transitions join in the
  // same way, one from each file, which makes two of each.
  ASSERT_EQ(c->states.size(), 3u);
  EXPECT_EQ(c->states[c->defaultState].name, "Idle") << "the base's default holds";
  EXPECT_EQ(c->states[c->stateIndex("Walk")].clip->frames.front(), "Sprites/Hero/Walk_001");
  EXPECT_EQ(c->states[c->stateIndex("Attack")].clip->name, "Attacking");
  EXPECT_EQ(c->parameters.size(), 2u);
  EXPECT_EQ(c->transitions.size(), 2u);

  // The second case names itself as its base, a circle that has to be reported and not followed.
  // The third uses a "#" clip without naming the file to take it from.
  const BadController cases[] = {
      {"unknown base", "{\n \"base\": \"Animations/Gone\"}", 2, "Animations/Gone"},
      {"base of itself", "{\"clips\": \"Animations/Hero\",\n \"base\": \"Animations/Bad\"}", 2, "leads back"},
      {"no clips file", "{\"default\": \"A\",\n \"states\": {\"A\": {\"clip\": \"#Idle\"}}}", 2, "\"clips\""},
  };
  for (const BadController& k : cases) expectRefused(assets, k);
}

TEST_F(AnimationTest, BadControllerDataNamesTheFileAndLine) {
  const BadController cases[] = {
      {"unknown key", "{\"default\": \"A\",\n \"states\": {\"A\": {}},\n \"loops\": 1}", 3, "loops"},
      {"unknown state", "{\"default\": \"A\", \"states\": {\"A\": {}},\n \"transitions\": [\n {\"from\": \"B\", \"to\": \"A\", \"atEnd\": true}]}",
       3, "'B'"},
      {"unknown flag", "{\"parameters\": {\"Walking\": \"bool\"}, \"default\": \"A\", \"states\": {\"A\": {}},\n"
                       " \"transitions\": [{\"from\": \"A\", \"to\": \"A\",\n \"when\": {\"Walkin\": true}}]}",
       3, "Walkin"},
      {"missing clip", "{\"default\": \"A\",\n \"states\": {\"A\": {\"clip\": \"Animations/Hero#Run\"}}}", 2, "Run"},
      {"missing frame", "{\"default\": \"A\", \"states\": {\"A\": {\"clip\":\n {\"frames\": [\"Sprites/Hero/Nope\"], \"fps\": 4}}}}",
       2, "Sprites/Hero/Nope"},
      {"no default", "{\"states\": {\"A\": {}}}", 1, "default"},
  };
  for (const BadController& c : cases) expectRefused(assets, c);
}

TEST_F(AnimationTest, AControllerNamedInASceneIsCheckedWhenTheSceneLoads) {
  assets.write("scenes/Bad.json", "{\"objects\": [{\"name\": \"E\",\n \"components\": [{\"type\": \"Animator\", "
                                  "\"controller\": \"Animations/Missing\"}]}]}");
  try {
    world->loadScene("Bad");
    FAIL() << "loaded";
  } catch (const eng::DataError& e) {
    // The error must point at the scene and at the line of the component that names the
    // controller, since the controller's own file does not exist.
    EXPECT_NE(e.file.find("Bad.json"), std::string::npos) << e.what();
    EXPECT_EQ(e.line, 2) << e.what();
    EXPECT_NE(std::string(e.what()).find("Animations/Missing"), std::string::npos) << e.what();
  }
}

}  // namespace
