// The menus without a pointer: by the keyboard (SDL key events) and by SDL's virtual game
// controller, both through the game's own input feed. The title names what to press on the device in use, the
// focus starts on the start prompt and moves with the arrows or the d-pad, Enter / the
// south button starts, the level selection offers the next level first, Escape / the
// east button opens its exit dialog and closes it again, and the level starts. In the
// level a dialog closed by the menu keys takes their press away from the Hero.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include <SDL.h>

#include "menu_test_support.h"
#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/render/input_feed.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/ui.h"
#include "shared/variables.h"
#include "support/game_world.h"

namespace {

using testing_support::GameWorld;

enum Move { Accept, Back, Left, Right };

// One hand on the game: it sends each of the menu's moves through SDL to the game's feed.
class Hand {
 public:
  virtual ~Hand() = default;
  virtual void send(Move m, bool down, eng::InputFeed& feed) = 0;
};

class Keyboard : public Hand {
 public:
  void send(Move m, bool down, eng::InputFeed& feed) override {
    constexpr SDL_Keycode kKeys[] = {SDLK_RETURN, SDLK_ESCAPE, SDLK_LEFT, SDLK_RIGHT};
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = kKeys[m];
    feed.handle(e);
  }
};

// SDL's virtual game controller: plugged in, opened by the feed from SDL's own
// device-added event, its buttons pressed through SDL, whose events the feed reads.
class VirtualPad : public Hand {
 public:
  VirtualPad() {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
    if (ready_)
      device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
  }
  ~VirtualPad() override {
    if (joystick_) SDL_JoystickClose(joystick_);
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  }
  bool ready() const { return ready_ && device_ >= 0; }
  // Hands SDL's waiting events to the feed (the pad's arrival first).
  void pump(eng::InputFeed& feed) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) feed.handle(e);
  }
  void plugIn(eng::InputFeed& feed) {
    pump(feed);
    joystick_ = SDL_JoystickOpen(device_);  // our own handle, to press its buttons
  }
  void send(Move m, bool down, eng::InputFeed& feed) override {
    constexpr SDL_GameControllerButton kButtons[] = {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
                                                     SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
    SDL_JoystickSetVirtualButton(joystick_, kButtons[m], down ? 1 : 0);
    SDL_JoystickUpdate();
    pump(feed);
  }

 private:
  bool ready_ = false;
  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

struct HandCase {
  const char* name;
  bool pad;
  const char* prompt;
};

void PrintTo(const HandCase& h, std::ostream* os) { *os << h.name; }

constexpr HandCase kHands[] = {{"Keyboard", false, "Press Enter to start"}, {"Gamepad", true, "Press A to start"}};

class MenuKeysTest : public ::testing::TestWithParam<HandCase> {
 protected:
  void SetUp() override {
    menu_test::writeSave(g, menu_test::levelsUpTo(3));
    if (GetParam().pad) {
      auto pad = std::make_unique<VirtualPad>();
      if (!pad->ready()) GTEST_SKIP() << "SDL offers no virtual game controller here: " << SDL_GetError();
      pad->plugIn(feed);
      ASSERT_EQ(feed.gamepadCount(), 1u) << "the feed opened the pad SDL announced";
      hand = std::move(pad);
    } else {
      hand = std::make_unique<Keyboard>();
    }
  }
  void send(Move m, bool down) { hand->send(m, down, feed); }
  void tap(Move m) {
    send(m, true);
    g.driver.step();
    send(m, false);
    g.driver.step();
  }
  std::string focused() {
    eng::Button* b = g.world.system<eng::Ui>()->focus().focused();
    return b ? b->object().name() : "nothing";
  }
  bool shown(const std::string& name) { return g.world.find(name) != nullptr; }

  GameWorld g;
  eng::InputFeed feed{g.world, nullptr};
  std::unique_ptr<Hand> hand;
};

TEST_P(MenuKeysTest, FromTheTitleThroughTheLevelSelectionIntoTheNextLevel) {
  g.load("Menu");
  g.driver.stepSeconds(1.5f);  // the fade-in is over
  EXPECT_EQ(focused(), "TouchPrompt") << "the start prompt has the focus first";
  tap(Left);
  EXPECT_EQ(focused(), "BtnMusic") << "the nearest button to the left";
  EXPECT_EQ(g.world.find("TouchPrompt")->find("Text")->get<eng::Label>()->text, GetParam().prompt)
      << "the device is known from its first use";
  tap(Right);
  EXPECT_EQ(focused(), "TouchPrompt");
  tap(Right);
  EXPECT_EQ(focused(), "BtnCredits");
  tap(Left);
  EXPECT_EQ(focused(), "TouchPrompt");
  tap(Accept);
  ASSERT_TRUE(menu_test::reachScene(g, "Levels", 3));
  g.driver.stepSeconds(1);

  EXPECT_EQ(focused(), "BtnLevel4") << "the next level is offered first";
  tap(Back);
  ASSERT_TRUE(shown("ExitScreen")) << "back from the level selection asks to leave it";
  EXPECT_EQ(focused(), "BtnBack") << "the dialog takes the focus, on its safe answer";
  tap(Back);
  EXPECT_FALSE(shown("ExitScreen")) << "and back again closes the dialog";
  EXPECT_EQ(focused(), "BtnLevel4");
  tap(Accept);
  ASSERT_TRUE(menu_test::reachScene(g, "Level4", 3));
  g.driver.step();
  EXPECT_EQ(Variables::Levels::CurrentLevel, 4);
}

TEST_P(MenuKeysTest, ADialogClosedByTheMenuKeysKeepsTheirPressFromTheHero) {
  g.load("Level4");
  ASSERT_TRUE(g.driver.runUntil([] { return Variables::Player::ControlsEnabled; }, 10));
  g.driver.stepSeconds(0.3f);
  eng::Body& hero = *g.world.find("Player")->get<eng::Body>();
  for (Move close : {Accept, Back}) {
    g.driver.click("BtnExit");
    g.driver.stepFrames(3);
    ASSERT_TRUE(shown("ExitScreen"));
    EXPECT_EQ(focused(), "BtnBack");
    send(close, true);
    g.driver.step();
    EXPECT_FALSE(shown("ExitScreen")) << "closed by " << (close == Accept ? "accept" : "back");
    g.driver.stepFrames(3);
    EXPECT_LE(hero.velocity().y, 0.0f) << "the key that closed it does not make the Hero jump";
    g.driver.stepSeconds(0.2f);
    EXPECT_FALSE(Variables::UI::IsGamePaused) << "nor pause";
    send(close, false);
    g.driver.stepSeconds(0.6f);  // past the shot interval
  }
  size_t bubbles = 0;
  g.world.forEachObject([&](eng::Object& o) { bubbles += o.name() == "SmallBubble(Clone)"; });
  EXPECT_EQ(bubbles, 0u) << "nor fire";
}

TEST(TitlePromptTest, ATouchOnTheScreenAsksForATouch) {
  GameWorld g;
  eng::InputFeed feed{g.world, nullptr};
  g.load("Menu");
  g.driver.stepSeconds(0.2f);
  const eng::Label& prompt = *g.world.find("TouchPrompt")->find("Text")->get<eng::Label>();
  EXPECT_EQ(prompt.text, "Press Enter to start") << "a desktop starts with its keyboard";
  SDL_Event touch{};
  touch.type = SDL_FINGERDOWN;
  touch.tfinger.x = 0.1f;  // on the music button's side, so the game does not start
  touch.tfinger.y = 0.5f;
  feed.handle(touch);
  g.driver.step();
  EXPECT_EQ(prompt.text, "Touch the screen to start");
  EXPECT_EQ(g.world.system<eng::Ui>()->focus().focused()->object().name(), "TouchPrompt")
      << "the focus stays, undrawn, for when keys come back";
}

// The story scenes' buttons answer the keys too: the focus starts on skip (or back), and
// Escape leaves for the menu.
struct StoryCase {
  const char* scene;
  const char* focused;
};

void PrintTo(const StoryCase& c, std::ostream* os) { *os << c.scene; }

class StoryKeysTest : public ::testing::TestWithParam<StoryCase> {};

TEST_P(StoryKeysTest, TheFocusStartsOnItsWayOnAndEscapeLeavesForTheMenu) {
  GameWorld g;
  eng::InputFeed feed{g.world, nullptr};
  g.load(GetParam().scene);
  g.driver.stepSeconds(1.5f);
  eng::Button* b = g.world.system<eng::Ui>()->focus().focused();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->object().name(), GetParam().focused);
  Keyboard keys;
  keys.send(Back, true, feed);
  g.driver.step();
  keys.send(Back, false, feed);
  EXPECT_TRUE(menu_test::reachScene(g, "Menu", 3));
}

INSTANTIATE_TEST_SUITE_P(Scenes, StoryKeysTest,
                         ::testing::Values(StoryCase{"Intro", "BtnSkip"}, StoryCase{"End", "BtnSkip"},
                                           StoryCase{"Credits", "BtnBack"}),
                         [](const ::testing::TestParamInfo<StoryCase>& p) { return std::string(p.param.scene); });

INSTANTIATE_TEST_SUITE_P(Hands, MenuKeysTest, ::testing::ValuesIn(kHands),
                         [](const ::testing::TestParamInfo<HandCase>& p) { return std::string(p.param.name); });

}  // namespace
