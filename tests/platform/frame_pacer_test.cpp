// Frame pacing on a clock the test moves: a frame costs what the case says, and a display
// either waits for its next refresh at the present or returns at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/frame_pacer.h"
#include "platform/render/graphics.h"

namespace {

class FakeClock : public eng::PacingClock {
 public:
  double t = 1000;  // far from zero, as a real steady clock is
  int sleeps = 0;
  double now() override { return t; }
  void sleepUntil(double seconds) override {
    ++sleeps;
    t = std::max(t, seconds);
  }
};

struct PacingCase {
  const char* name;
  bool vsync;            // the renderer asked for vsync
  bool displayWaits;     // and the present really waits for a 60 Hz refresh
  double frameSeconds;   // what making one frame costs, on average
  double unevenBy;       // every other frame this much dearer, the next this much cheaper
  double wantFps;
  bool wantSelfPaced;
};

class FramePacerTest : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FramePacerTest, PresentsComeSixtyASecondWhateverAFrameCosts) {
  const PacingCase& c = GetParam();
  FakeClock clock;
  eng::FramePacer pacer(clock, c.vsync);
  const double refresh = 1.0 / 60;
  std::vector<double> presents;
  for (int frame = 0; frame < 300; ++frame) {
    clock.t += c.frameSeconds + (frame % 2 ? c.unevenBy : -c.unevenBy);
    if (c.displayWaits) clock.t = std::ceil(clock.t / refresh - 1e-9) * refresh;
    presents.push_back(clock.t);
    pacer.presented();
  }
  // The last four seconds, once the pacer has made up its mind.
  size_t from = presents.size() - 240;
  double fps = 239 / (presents.back() - presents[from]);
  EXPECT_NEAR(fps, c.wantFps, 1.0);
  EXPECT_EQ(pacer.selfPaced(), c.wantSelfPaced);
  double shortest = 1;
  for (size_t i = from + 1; i < presents.size(); ++i) shortest = std::min(shortest, presents[i] - presents[i - 1]);
  EXPECT_GT(shortest, std::min(c.frameSeconds - c.unevenBy, refresh) * 0.99) << "no burst of frames to catch up";
  if (c.displayWaits) {
    EXPECT_EQ(clock.sleeps, 0) << "a display that waits is left to pace the game";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Displays, FramePacerTest,
    ::testing::Values(
        // A software renderer at 1920x1080: every frame over 4 ms, vsync accepted, never waited for.
        PacingCase{"VsyncThatDoesNotWait_5msFrames", true, false, 0.005, 0, 60, true},
        PacingCase{"VsyncThatDoesNotWait_12msFrames", true, false, 0.012, 0, 60, true},
        // Uneven frames, some longer than the 14 ms a 70 Hz display would take.
        PacingCase{"VsyncThatDoesNotWait_8to16msFrames", true, false, 0.012, 0.004, 60, true},
        PacingCase{"VsyncThatDoesNotWait_1msFrames", true, false, 0.001, 0, 60, true},
        PacingCase{"NoVsync_5msFrames", false, false, 0.005, 0, 60, true},
        PacingCase{"VsyncThatWaits_5msFrames", true, true, 0.005, 0.002, 60, false},
        // Slower than the display: as fast as frames can be made, never slower for pacing.
        PacingCase{"NoVsync_25msFrames", false, false, 0.025, 0, 40, true}),
    [](const auto& p) { return std::string(p.param.name); });

// A still screen (the idle menu) is not presented: those frames cost next to nothing and
// nothing waits for the display, so the pacer sleeps them to 60 a second itself, and a
// display that waits is still left to pace the frames that present.
TEST(FramePacer, FramesThatShowNothingNewComeSixtyASecondToo) {
  const double refresh = 1.0 / 60;
  for (bool displayWaits : {true, false}) {
    SCOPED_TRACE(displayWaits ? "vsync that waits" : "no vsync");
    FakeClock clock;
    eng::FramePacer pacer(clock, displayWaits);
    std::vector<double> frames;
    for (int frame = 0; frame < 600; ++frame) {
      bool still = frame >= 100 && frame < 400;
      clock.t += still ? 0.0005 : 0.003;
      if (!still && displayWaits) clock.t = std::ceil(clock.t / refresh - 1e-9) * refresh;
      frames.push_back(clock.t);
      if (still) {
        pacer.notPresented();
      } else {
        pacer.presented();
      }
    }
    double stillFps = 299 / (frames[399] - frames[100]);
    EXPECT_NEAR(stillFps, 60, 1.0);
    double afterFps = 199 / (frames[599] - frames[400]);
    EXPECT_NEAR(afterFps, 60, 1.0);
    EXPECT_EQ(pacer.selfPaced(), !displayWaits) << "still frames are not taken for vsync that does not wait";
  }
}

// OpenGL drawn by a software rasteriser is left for SDL's own software renderer unless
// the player asks for the GPU by hand.
TEST(RendererChoice, ASoftwareOpenGlIsLeftUnlessTheGpuIsAskedFor) {
  using eng::RendererChoice;
  const char* llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
  EXPECT_FALSE(eng::keepAccelerated(RendererChoice::Auto, llvmpipe));
  EXPECT_FALSE(eng::keepAccelerated(RendererChoice::Auto, "softpipe"));
  EXPECT_TRUE(eng::keepAccelerated(RendererChoice::Auto, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
  EXPECT_TRUE(eng::keepAccelerated(RendererChoice::Auto, "")) << "an accelerated renderer that is not OpenGL";
  EXPECT_TRUE(eng::keepAccelerated(RendererChoice::Gpu, llvmpipe));
  EXPECT_FALSE(eng::keepAccelerated(RendererChoice::Software, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
}

}  // namespace
