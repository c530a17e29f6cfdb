// The services: the data folder and its file names, analytics lines, app facts, and the
// local rewarded video with its listeners, timing, results and its screen over the UI.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/app_facts.h"
#include "platform/services/data_folder.h"
#include "platform/services/local_ads.h"
#include "support/fifo.h"
#include "platform/ui/ui.h"
#include "platform/world.h"
#include "support/temp_assets.h"

namespace {

// Time here moves only by world.frame(kFrame), so waits are counted in frames of this length.
constexpr float kFrame = 1.0f / 60;
const std::string kPlacement = "rewardedVideo";

// Gives the lines without their newlines. An unended last line still counts as one, and a file
// that does not open gives an empty list.
std::vector<std::string> lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// --- data folder ------------------------------------------------------------------------

TEST(DataFolder, TakesPlainFileNamesOnly) {
  testing_support::TempAssets tmp;
  // Building the DataFolder makes the whole chain of folders, three levels deep here.
  eng::DataFolder folder((tmp.dir / "made" / "on" / "demand").string());
  EXPECT_TRUE(std::filesystem::is_directory(tmp.dir / "made" / "on" / "demand"));
  // A name must stay one plain file inside the folder, so separators of either kind, the two dot
  // names, the empty name and a control character are refused.
  for (const char* bad : {"../x", "a/b", "/etc", "a\\b", "..", ".", "", "x\ny"})
    EXPECT_THROW(folder.path(bad), eng::BadFileName) << bad;
  // exists() holds to the same rule as path(): it throws for a bad name instead of answering
  // false.
  EXPECT_THROW(folder.exists("../x"), eng::BadFileName);
  EXPECT_EQ(folder.path("data.dat"), folder.folder() / "data.dat");
  // Two dots inside a longer name are no step upwards; only the whole name ".." is refused.
  EXPECT_EQ(folder.path("a..b"), folder.folder() / "a..b");
  // path() only builds the name and makes no file, so the file is still absent here.
  EXPECT_FALSE(folder.exists("data.dat"));
  // The temporary stream closes at the end of this statement, so the file is on disk for the next
  // check.
  std::ofstream(folder.path("data.dat")) << "x";
  EXPECT_TRUE(folder.exists("data.dat"));
}

// --- analytics --------------------------------------------------------------------------

TEST(Analytics, AppendsOneParsableLinePerEvent) {
  testing_support::TempAssets tmp;
  eng::DataFolder folder(tmp.root());
  // A line from an earlier run must survive: 1 old line and 3 events make the 4 lines expected
  // below.
  std::ofstream(folder.path("analytics.jsonl")) << "{\"event\":\"earlier\"}\n";
  eng::LocalAnalytics analytics(folder);
  analytics.customEvent("level_start", {{"level_index", 3}});
  analytics.customEvent("lost_at_level", {{"level_index", 40}, {"note", "x"}});
  // An event without data still writes an empty object, not null; the last expected entry checks
  // that.
  analytics.customEvent("empty", {});

  std::vector<std::string> got = lines(tmp.dir / "analytics.jsonl");
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0], "{\"event\":\"earlier\"}");
  const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  struct Expected {
    const char* event;
    nlohmann::json data;
  };
  const Expected expected[] = {{"level_start", {{"level_index", 3}}},
                               {"lost_at_level", {{"level_index", 40}, {"note", "x"}}},
                               {"empty", nlohmann::json::object()}};
  for (size_t i = 0; i < 3; ++i) {
    nlohmann::json j = nlohmann::json::parse(got[i + 1]);
    // Exactly three keys: event, data and time. A further key would fail here.
    EXPECT_EQ(j.size(), 3u) << got[i + 1];
    EXPECT_EQ(j["event"], expected[i].event);
    EXPECT_EQ(j["data"], expected[i].data);
    // JSON numbers compare equal as 3 and 3.0, so the equality above does not prove a whole
    // number; this does. For "empty" the lookup inserts a null level_index, which is why it must
    // come after data is compared.
    EXPECT_TRUE(j["data"]["level_index"].is_number_integer() || expected[i].data.empty());
    EXPECT_TRUE(std::regex_match(j["time"].get<std::string>(), iso)) << j["time"];
  }
}

// A folder cannot be appended to; a FIFO would hold the game until something read it.
TEST(Analytics, AFailedWriteIsLoggedOnceAndNeverThrownNorWaitedOn) {
  for (bool fifo : {false, true}) {
    testing_support::TempAssets tmp;
    eng::DataFolder folder(tmp.root());
    auto file = folder.path("analytics.jsonl");
    if (fifo)
      testing_support::makeFifo(file);
    else
      std::filesystem::create_directories(file);
    eng::setLogQuiet(true);
    // Logged lines outlive one round of the loop, so they are cleared for the count below to cover
    // this round alone.
    eng::clearLoggedLines();
    testing_support::expectNoWaitOnFifo(file, [&] {
      // Built inside the guarded call, so that a wait in the constructor would be noticed as well
      // as one in customEvent().
      eng::LocalAnalytics analytics(folder);
      EXPECT_NO_THROW(analytics.customEvent("level_start", {{"level_index", 1}}));
      EXPECT_NO_THROW(analytics.customEvent("level_start", {{"level_index", 2}}));
    });
    size_t mentions = 0;
    // Two events fail but one line may mention it: the second failure has to stay silent.
    for (const std::string& l : eng::loggedLines()) mentions += l.find("analytics") != std::string::npos;
    EXPECT_EQ(mentions, 1u) << (fifo ? "FIFO" : "folder");
    eng::setLogQuiet(false);
  }
}

// The file ends without a newline, as after a write that was cut off. The first new event must
// start on its own line, or it would be glued to the broken one and neither could be parsed.
TEST(Analytics, AnUnfinishedLastLineIsEndedBeforeTheNextEvent) {
  testing_support::TempAssets tmp;
  eng::DataFolder folder(tmp.root());
  std::ofstream(folder.path("analytics.jsonl")) << "{\"event\":\"cut short";
  {
    eng::LocalAnalytics analytics(folder);
    analytics.customEvent("level_start", {{"level_index", 1}});
    // The second event shows that the line is ended only once. Another newline would leave an
    // empty line, and lines() would return 4 entries instead of 3.
    analytics.customEvent("level_start", {{"level_index", 2}});
  }
  std::vector<std::string> got = lines(tmp.dir / "analytics.jsonl");
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], "{\"event\":\"cut short");
  EXPECT_EQ(nlohmann::json::parse(got[1])["data"]["level_index"], 1);
  EXPECT_EQ(nlohmann::json::parse(got[2])["data"]["level_index"], 2);
}

// --- app facts --------------------------------------------------------------------------

TEST(AppFacts, VersionQuitAwakeAndScreen) {
  eng::World w(eng::WorldOptions{.headless = true, .screenWidth = 800, .screenHeight = 480},
               std::make_unique<eng::Registry>());
  auto& app = w.addSystem(std::make_unique<eng::AppFacts>(w));
  EXPECT_EQ(eng::AppFacts::version(), SUD_VERSION);
  // The comparison above would also hold if both texts were empty.
  EXPECT_FALSE(eng::AppFacts::version().empty());
  EXPECT_EQ(app.screenSize(), (eng::PixelSize{800, 480}));
  EXPECT_FALSE(app.keepingAwake());
  app.keepAwake(true);
  EXPECT_TRUE(app.keepingAwake());
  EXPECT_FALSE(w.quitRequested());
  // quit() only raises a request on the world; nothing stops at the call, so the test can go on
  // and read it.
  app.quit();
  EXPECT_TRUE(w.quitRequested());
}

// --- ads --------------------------------------------------------------------------------

struct Tile : eng::Component {};

// What one listener was told, in order. The callbacks keep a reference to it, so it has to live
// for as long as frames are run.
struct Heard {
  std::vector<std::string> events;  // "ready rewardedVideo", "finished rewardedVideo Skipped", ...
};

// A headless world with the UI and the local ad service, which knows one placement. Tests call the
// service, run frames to let time pass and messages go out, then compare what a listener heard.
class AdsTest : public testing::Test {
 protected:
  AdsTest()
      : world(eng::WorldOptions{.headless = true}, std::make_unique<eng::Registry>()) {
    eng::registerUiComponents(world.registry());
    ui = &world.addSystem(std::make_unique<eng::Ui>(world));
    ads = &world.addSystem(std::make_unique<eng::LocalAdsService>(world, std::vector<std::string>{kPlacement}));
    eng::setLogQuiet(true);
  }
  // Log quietness is shared by the whole test program, so it is put back for the tests that
  // follow.
  ~AdsTest() override { eng::setLogQuiet(false); }

  // Registers callbacks under a new object's Tile and returns the Tile, so that a test can remove
  // the listener or destroy its object.
  Tile& listener(Heard& heard) {
    Tile& t = world.createObject("Tile").add<Tile>();
    eng::AdsListener l;
    l.ready = [&heard](const std::string& p) { heard.events.push_back("ready " + p); };
    l.started = [&heard](const std::string& p) { heard.events.push_back("started " + p); };
    // The reason is dropped, so the tests depend on the order of the messages and not on the
    // wording.
    l.error = [&heard](const std::string&) { heard.events.push_back("error"); };
    l.finished = [&heard](const std::string& p, eng::AdResult r) {
      heard.events.push_back("finished " + p + " " + std::string(eng::adResultName(r)));
    };
    ads->addListener(t, std::move(l));
    return t;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(kFrame);
  }
  // Rounded, not cut: 0.1 / kFrame comes out just below 6 because kFrame is a float, and a plain
  // int() would run 5 frames.
  void seconds(double s) { frames(int(std::lround(s / kFrame))); }
  void ready(bool testMode = true) {
    ads->initialize("4218730", testMode);
    seconds(eng::LocalAdsService::kWarmUpSeconds);
    // One frame more lets the "ready" message go out, so a listener added after ready() does not
    // hear it.
    frames(1);
  }

  // The world owns both systems; ui and ads only point at them.
  eng::World world;
  eng::Ui* ui = nullptr;
  eng::LocalAdsService* ads = nullptr;
};

TEST_F(AdsTest, ShowingWhatCannotBeShownFailsInTheNextFrame) {
  Heard heard;
  listener(heard);
  ads->show(kPlacement);  // not initialised
  // show() never calls back from inside the call. The failure is kept until the next frame, so a
  // caller is not re-entered.
  EXPECT_TRUE(heard.events.empty());
  frames(1);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"error", "finished rewardedVideo Failed"}));

  ads->initialize("4218730", true);
  EXPECT_TRUE(ads->isInitialized());
  EXPECT_FALSE(ads->isReady(kPlacement));
  heard.events.clear();
  ads->show(kPlacement);  // still warming up
  // A placement that the service was not given. Two failures in one frame are told in the order of
  // the calls, each as an error followed by its result.
  ads->show("interstitial");
  frames(1);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"error", "finished rewardedVideo Failed", "error",
                                                    "finished interstitial Failed"}));
  EXPECT_FALSE(ads->showing());
}

TEST_F(AdsTest, ReadyAfterTheWarmUp) {
  Heard heard;
  listener(heard);
  ads->initialize("4218730", true);
  // 0.1 seconds is 6 frames, so this stops shortly before the end of the warm-up and the next wait
  // completes it.
  seconds(eng::LocalAdsService::kWarmUpSeconds - 0.1);
  EXPECT_FALSE(ads->isReady(kPlacement));
  seconds(0.1);
  EXPECT_TRUE(ads->isReady(kPlacement));
  EXPECT_FALSE(ads->isReady("interstitial"));
  // Extra frames show that "ready" is told once and not again in each frame.
  frames(2);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"ready rewardedVideo"}));
}

struct VideoCase {
  bool testMode;
  double videoSeconds;
};

class AdsVideo : public AdsTest, public testing::WithParamInterface<VideoCase> {};

TEST_P(AdsVideo, FinishesWhenTheCountdownRunsOutAlsoAtTimeScaleZero) {
  const VideoCase& c = GetParam();
  ready(c.testMode);
  Heard heard;
  listener(heard);
  world.time.timeScale = 0;  // the market stands still behind the video
  ads->show(kPlacement);
  // The state changes at once, while the "started" message waits for the next frame.
  ASSERT_TRUE(ads->showing());
  EXPECT_FALSE(ads->isReady(kPlacement));
  EXPECT_NEAR(ads->secondsLeft(), c.videoSeconds, 1e-9);
  frames(1);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"started rewardedVideo"}));
  // One frame has already run, so waiting two frames less than the whole length leaves exactly one
  // on the countdown. The looser tolerance below allows for the error of adding up many frames.
  seconds(c.videoSeconds - 2 * kFrame);
  EXPECT_TRUE(ads->showing());
  EXPECT_NEAR(ads->secondsLeft(), kFrame, 1e-4);
  frames(1);
  EXPECT_FALSE(ads->showing());
  EXPECT_EQ(heard.events.size(), 1u);  // told in the next frame
  frames(1);
  // The result comes before the new "ready", both in the same frame: the placement can be shown
  // again without a second warm-up.
  EXPECT_EQ(heard.events, (std::vector<std::string>{"started rewardedVideo", "finished rewardedVideo Finished",
                                                    "ready rewardedVideo"}));
  EXPECT_EQ(world.time.timeScale, 0);
  EXPECT_EQ(world.find("AdsOverlay"), nullptr);
  EXPECT_TRUE(ads->isReady(kPlacement));
}

INSTANTIATE_TEST_SUITE_P(Modes, AdsVideo,
                         testing::Values(VideoCase{true, eng::LocalAdsService::kTestVideoSeconds},
                                         VideoCase{false, eng::LocalAdsService::kVideoSeconds}),
                         [](const testing::TestParamInfo<VideoCase>& p) {
                           // This becomes the end of the test's name, where gtest accepts only
                           // letters, digits and underscores.
                           return std::string(p.param.testMode ? "TestMode" : "Live");
                         });

TEST_F(AdsTest, SkipEndsTheVideoOnlyOnceItIsOffered) {
  ready();
  Heard heard;
  listener(heard);
  ads->show(kPlacement);
  frames(1);
  // Too early: the call is ignored, and the button for it is still hidden.
  ads->skip();
  frames(1);
  EXPECT_TRUE(ads->showing());
  EXPECT_FALSE(ads->overlay()->skipButton()->activeSelf());
  seconds(eng::LocalAdsService::kTestSkipAfterSeconds);
  ASSERT_TRUE(ads->canSkip());
  EXPECT_TRUE(ads->overlay()->skipButton()->activeSelf());
  ads->skip();
  EXPECT_FALSE(ads->showing());
  // skip() closes the video at once, but its result is told in the next frame like any other.
  frames(1);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"started rewardedVideo", "finished rewardedVideo Skipped",
                                                    "ready rewardedVideo"}));
}

TEST_F(AdsTest, RemovedAndDestroyedListenersHearNothing) {
  ready();
  Heard removed, destroyed, kept;
  Tile& r = listener(removed);
  Tile& d = listener(destroyed);
  listener(kept);
  d.object().destroy();
  frames(1);
  ads->show("interstitial");
  // Removed after show() but before the frame that tells the failure: who hears a message is
  // settled when it is sent, not when it was caused.
  ads->removeListener(r);
  frames(2);
  EXPECT_TRUE(removed.events.empty());
  EXPECT_TRUE(destroyed.events.empty());
  EXPECT_EQ(kept.events, (std::vector<std::string>{"error", "finished interstitial Failed"}));
}

TEST_F(AdsTest, TheOverlayTakesEveryTouchAndItsSkipButtonWorks) {
  // A game screen: one button over the whole window.
  eng::Object& canvas = world.createObject("GameCanvas");
  canvas.add<eng::Canvas>().sortOrder = 100;
  eng::Object& button = world.createObject("Everything", &canvas);
  auto& rect = button.add<eng::UiRect>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  button.add<eng::Image>();
  int clicks = 0;
  button.add<eng::Button>().addOnClick([&] { ++clicks; });
  // Proves that the button works without a video, so that an unchanged count later can only come
  // from the overlay.
  ui->click(button);
  frames(3);
  ASSERT_EQ(clicks, 1);

  ready();
  Heard heard;
  listener(heard);
  ads->show(kPlacement);
  ui->click(button);
  frames(3);
  EXPECT_EQ(clicks, 1);
  // The middle and a spot close to the corner: the overlay has to cover the whole window, not only
  // its own picture.
  for (eng::Vec2 at : {ui->centerOf(button), eng::Vec2{2, 2}}) {
    eng::Object* hit = ui->hitTest(at);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->root().name(), "AdsOverlay");
  }

  seconds(eng::LocalAdsService::kTestSkipAfterSeconds);
  ui->click(*ads->overlay()->skipButton());
  frames(3);
  EXPECT_FALSE(ads->showing());
  // Entry 0 is "started"; at() throws if the result was never told.
  EXPECT_EQ(heard.events.at(1), "finished rewardedVideo Skipped");
  EXPECT_EQ(clicks, 1);
  // With the video closed the same button must answer again, so no invisible cover stays behind.
  ui->click(button);
  frames(3);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
