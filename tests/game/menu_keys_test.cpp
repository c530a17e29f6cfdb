// The menus without a pointer: by the keyboard and by a gamepad, fed as SDL events through
// the game's own input feed. The title names what to press on the device in use, the
// focus starts on the start prompt and moves with the arrows or the d-pad, Enter / the
// south button starts, the level selection offers the next level first, Escape / the
// east button opens its exit dialog and closes it again, and the level starts. In the
// level a dialog closed by the menu keys takes their press away from the Hero.
#include <gtest/gtest.h>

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

// One hand on the game: how it sends each of the menu's moves as SDL events.
struct Hand {
  const char* name;
  SDL_Event (*event)(int move, bool down);  // move: 0 accept, 1 back, 2 left, 3 right
  const char* prompt;
};

SDL_Event keyEvent(int move, bool down) {
  constexpr SDL_Keycode kKeys[] = {SDLK_RETURN, SDLK_ESCAPE, SDLK_LEFT, SDLK_RIGHT};
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = kKeys[move];
  return e;
}

SDL_Event padEvent(int move, bool down) {
  constexpr SDL_GameControllerButton kButtons[] = {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
                                                   SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = static_cast<Uint8>(kButtons[move]);
  e.cbutton.which = 0;
  return e;
}

void PrintTo(const Hand& h, std::ostream* os) { *os << h.name; }

constexpr Hand kHands[] = {{"Keyboard", keyEvent, "Press Enter to start"}, {"Gamepad", padEvent, "Press A to start"}};
enum Move { Accept, Back, Left, Right };

class MenuKeysTest : public ::testing::TestWithParam<Hand> {
 protected:
  void SetUp() override { menu_test::writeSave(g, menu_test::levelsUpTo(3)); }
  void tap(Move m) {
    feed.handle(GetParam().event(m, true));
    g.driver.step();
    feed.handle(GetParam().event(m, false));
    g.driver.step();
  }
  std::string focused() {
    eng::Button* b = g.world.system<eng::Ui>()->focus().focused();
    return b ? b->object().name() : "nothing";
  }
  bool shown(const std::string& name) { return g.world.find(name) != nullptr; }

  GameWorld g;
  eng::InputFeed feed{g.world, nullptr};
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
    feed.handle(GetParam().event(close, true));
    g.driver.step();
    EXPECT_FALSE(shown("ExitScreen")) << "closed by " << (close == Accept ? "accept" : "back");
    g.driver.stepFrames(3);
    EXPECT_LE(hero.velocity().y, 0.0f) << "the key that closed it does not make the Hero jump";
    g.driver.stepSeconds(0.2f);
    EXPECT_FALSE(Variables::UI::IsGamePaused) << "nor pause";
    feed.handle(GetParam().event(close, false));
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

INSTANTIATE_TEST_SUITE_P(Hands, MenuKeysTest, ::testing::ValuesIn(kHands),
                         [](const ::testing::TestParamInfo<Hand>& p) { return std::string(p.param.name); });

}  // namespace
