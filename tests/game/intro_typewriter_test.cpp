// The story typewriter on game time: when each character shows, for each control
// character, and that the pace is kept over a long text even where a pause is shorter
// than a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/render/world_text.h"
#include "scenes/story_typewriter.h"
#include "support/game_world.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct Shown {
  std::string character;
  double at;  // game seconds after typing started
};

class Typewriter : public ::testing::Test {
 protected:
  // Types `text` and steps frames until it is done; returns when each character showed.
  std::vector<Shown> type(const std::string& text, std::vector<StoryTypewriter::Control> controls,
                          float startDelay = 0) {
    std::vector<Shown> shown;
    double start = w.time.time;
    auto sink = [&](std::string_view c) {
      shown.push_back({std::string(c), w.time.time - start});
      return true;
    };
    owner.startRoutine(finish(StoryTypewriter::Type(w, sink, text, std::move(controls), startDelay)));
    for (int i = 0; i < 60 * 60 && !done; ++i) g.driver.step();
    doneAt -= start;
    return shown;
  }
  eng::Routine finish(eng::Routine typing) {
    co_await std::move(typing);
    done = true;
    doneAt = w.time.time;
  }

  testing_support::GameWorld g;
  eng::World& w = g.world;
  eng::Component& owner = w.createObject("Label").add<eng::WorldText>();
  bool done = false;
  double doneAt = 0;
};

// Each character shows at its due time or within the frame after it, never before.
void expectShownAt(const std::vector<Shown>& shown, const std::vector<std::pair<std::string, double>>& expected) {
  ASSERT_EQ(shown.size(), expected.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].character, expected[i].first) << "character " << i;
    EXPECT_GE(shown[i].at, expected[i].second - 1e-6) << "character " << i << " '" << shown[i].character << "'";
    EXPECT_LT(shown[i].at, expected[i].second + kFrame + 1e-6) << "character " << i << " '" << shown[i].character << "'";
  }
}

struct Case {
  const char* name;
  std::string text;
  std::vector<std::pair<std::string, double>> shown;
  double done;
};

TEST_F(Typewriter, ControlCharactersOfTheStoryScenes) {
  const std::vector<Case> cases = {
      {"plain: 0.08 s a character", "abc", {{"a", 0}, {"b", 0.08}, {"c", 0.16}}, 0.24},
      {"a line break costs two pauses", "a\r\nb", {{"a", 0}, {"\r", 0.08}, {"\n", 0.16}, {"b", 0.24}}, 0.32},
      {"| waits 1.5 s instead of a pause", "a|b", {{"a", 0}, {"b", 1.58}}, 1.66},
      {"| at the end still waits", "a|", {{"a", 0}}, 1.58},
      {"[ types at 0.02 s from then on", "a[bcd", {{"a", 0}, {"b", 0.08}, {"c", 0.10}, {"d", 0.12}}, 0.14},
      {"] types at 0.05 s, not back at 0.08", "[ab]cd", {{"a", 0}, {"b", 0.02}, {"c", 0.04}, {"d", 0.09}}, 0.14},
      {"a blank is a character", "a b", {{"a", 0}, {" ", 0.08}, {"b", 0.16}}, 0.24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    done = false;
    expectShownAt(type(c.text, StoryTypewriter::StoryControls()), c.shown);
    EXPECT_TRUE(done);
    EXPECT_GE(doneAt, c.done - 1e-6);
    EXPECT_LT(doneAt, c.done + kFrame + 1e-6);
  }
}

TEST_F(Typewriter, AnActionRunsAtOnceAndAWaitFollowsIt) {
  // The intro's "+%": the trumpet sounds with no pause, then typing waits 5 s.
  std::vector<double> trumpets;
  double start = w.time.time;
  std::vector<StoryTypewriter::Control> controls{
      {.character = '+', .action = [&] { trumpets.push_back(w.time.time - start); }},
      {.character = '%', .wait = 5}};
  auto shown = type("ab+%c", controls);
  expectShownAt(shown, {{"a", 0}, {"b", 0.08}, {"c", 5.16}});
  ASSERT_EQ(trumpets.size(), 1u);
  EXPECT_NEAR(trumpets[0], 0.16, kFrame + 1e-6);
}

TEST_F(Typewriter, AStartDelayComesFirst) {
  expectShownAt(type("\r\nab", {}, 2), {{"\r", 2}, {"\n", 2.08}, {"a", 2.16}, {"b", 2.24}});
}

TEST_F(Typewriter, AFastPaceKeepsItsRateOverALongText) {
  // 0.02 s is shorter than a 60 Hz frame: some frames show two characters, none fall behind.
  std::string text = "[" + std::string(300, 'x');
  auto shown = type(text, StoryTypewriter::StoryControls());
  ASSERT_EQ(shown.size(), 300u);
  EXPECT_NEAR(shown.back().at, 299 * 0.02, kFrame);
  EXPECT_NEAR(doneAt, 300 * 0.02, kFrame);
}

TEST_F(Typewriter, AppendsToWhatTheLabelShowsAndKeepsAccentedLettersWhole) {
  auto* label = w.find("Label")->get<eng::WorldText>();
  label->text = "Hail";
  owner.startRoutine(StoryTypewriter::Type(w, StoryTypewriter::into(eng::Ref<eng::WorldText>(label)), "\r\nJosé", {}));
  std::vector<std::string> seen;
  for (int i = 0; i < 60; ++i) {
    g.driver.step();
    if (seen.empty() || seen.back() != label->text) seen.push_back(label->text);
  }
  EXPECT_EQ(label->text, "Hail\r\nJosé");
  for (const std::string& s : seen) EXPECT_NE(s, "Hail\r\nJos\xC3") << "half a letter was shown";
}

}  // namespace
