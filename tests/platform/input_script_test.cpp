// Input scripts: what each line means on which frame, and refusals with line numbers.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/headless.h"
#include "platform/input_script.h"
#include "platform/world.h"
#include "support/temp_assets.h"

namespace {

using eng::InputScript;
using eng::Key;
using Kind = eng::ScriptEvent::Kind;

// Times are seconds and frames run at 60 a second, so 1.25 lands on frame 75. A press lifts its
// key one frame later (76), while a hold lifts it after its duration: D goes down at 30 and up 180
// frames later, at 210.
TEST(InputScript, LinesBecomeEventsOnTheirFrames) {
  auto s = InputScript::parse(
      "# a comment\n"
      "1.25 press E\n"
      "0.5 hold D 3.0   # walk right\n"
      "2.0 click BtnPause\n"
      "2.0 down BtnRight\n"
      "3.5 up BtnRight\n",
      "t.txt");
  struct Want {
    uint64_t frame;
    Kind kind;
  };
  // Events come out in frame order although the 0.5 line follows the 1.25 one. Within a frame the
  // order of the lines holds: the click precedes BtnRight at 120, and D's release precedes
  // BtnRight's at 210.
  std::vector<Want> want = {{30, Kind::KeyDown},    {75, Kind::KeyDown},    {76, Kind::KeyUp},
                            {120, Kind::Click},     {120, Kind::ButtonDown}, {210, Kind::KeyUp},
                            {210, Kind::ButtonUp}};
  // Fatal on a mismatch, because the loop below indexes both lists by the same position.
  ASSERT_EQ(s.events().size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(s.events()[i].frame, want[i].frame) << i;
    EXPECT_EQ(s.events()[i].kind, want[i].kind) << i;
  }
  // The loop compares frames and kinds alone, so the names are sampled here. Event 0 comes from
  // the hold line, the second command in the text.
  EXPECT_EQ(s.events()[0].key, Key::D);
  EXPECT_EQ(s.events()[3].button, "BtnPause");
}

TEST(InputScript, MalformedLinesAreRefusedWithTheirNumber) {
  struct Bad {
    const char* text;
    const char* expect;
  };
  for (auto b : {Bad{"1 press E\nsoon press E\n", "t.txt:2:"}, Bad{"1 jump E\n", "unknown action"},
                 Bad{"\n\n1 press Q\n", "t.txt:3: unknown key 'Q'"}, Bad{"1 hold D\n", "hold needs a duration"},
                 Bad{"1 hold D -2\n", "hold needs a duration"}, Bad{"-1 press E\n", "expected a time"},
                 Bad{"1 click\n", "expected"}, Bad{"1 click A B\n", "takes one button"}}) {
    try {
      InputScript::parse(b.text, "t.txt");
      // Records a failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << b.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(b.expect), std::string::npos) << e.what();
    }
  }
}

TEST(InputScript, AnUnknownKeyIsAnsweredWithEveryKeyAScriptTakes) {
  std::string message;
  try {
    InputScript::parse("1 press Return\n", "t.txt");
  } catch (const std::runtime_error& e) {
    message = e.what();
  }
  // The list is cut out between "(keys: ", seven characters long, and the last closing bracket.
  // From "(keys: E, D)" that takes four characters, "E, D", which split at the comma into "E" and
  // "D" once the leading space is dropped.
  size_t from = message.find("(keys: "), to = message.rfind(')');
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << message;
  std::vector<std::string> listed;
  std::istringstream names(message.substr(from + 7, to - from - 7));
  for (std::string name; std::getline(names, name, ',');) listed.push_back(name.substr(name.find_first_not_of(' ')));
  // Key::Count is the bound of the enumeration, so a key added before it is checked here without a
  // change to the test.
  for (size_t i = 0; i < static_cast<size_t>(Key::Count); ++i) {
    std::string name(keyName(static_cast<Key>(i)));
    EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << "leaves out " << name << ": " << message;
  }
}

TEST(InputScript, AnEndlessOrHugeInputIsRefusedOnceTheBoundIsRead) {
  testing_support::TempAssets dir;
  // A file one byte over the bound, all of it a comment (sparse: nothing is written).
  std::filesystem::path big = dir.dir / "big.txt";
  {
    std::ofstream(big) << "# a comment";
  }
  std::filesystem::resize_file(big, InputScript::kMaxBytes + 1);
  // A pipe fed for ever: the bound ends the read, not the writer (which then meets a closed
  // pipe, an error rather than a signal here).
  std::signal(SIGPIPE, SIG_IGN);
  std::filesystem::path fifo = dir.dir / "endless";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> stop{false};
  // Opening a pipe for writing blocks until somebody opens it for reading, so this needs its own
  // thread: load() on the main thread is what lets it go on. Once the reader closes its end,
  // write() returns -1 and the loop ends.
  std::thread writer([&] {
    int fd = ::open(fifo.c_str(), O_WRONLY);
    std::string line(4096, '#');
    while (fd >= 0 && !stop && ::write(fd, line.data(), line.size()) > 0) {
    }
    if (fd >= 0) ::close(fd);
  });
  for (const auto& path : {big, fifo}) {
    try {
      InputScript::load(path.string());
      ADD_FAILURE() << path << " was read";
    } catch (const std::runtime_error& e) {
      // The message has to give both the bound and the path.
      EXPECT_NE(std::string(e.what()).find("longer than " + std::to_string(InputScript::kMaxBytes) + " bytes"),
                std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
  }
  // Set before the join, so that a writer still in its loop has a second way out.
  stop = true;
  writer.join();
  try {
    InputScript::load(dir.root());
    ADD_FAILURE() << "a folder was read";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("neither"), std::string::npos) << e.what();
  }
}

TEST(InputScript, ADriverPlaysPressAndHoldAsTheGameSeesThem) {
  testing_support::TempAssets assets;
  eng::World world({.assetRoot = assets.root()}, std::make_unique<eng::Registry>());
  eng::HeadlessDriver d(world);
  // E is down on frame 0 and up on frame 1. D goes down on frame 6 and up on frame 36, so the 60
  // steps further down, frames 2 to 61, cover the whole hold and count 30 frames.
  d.play(InputScript::parse("0 press E\n0.1 hold D 0.5\n", "t.txt"));
  d.step();
  EXPECT_TRUE(world.input.pressed(Key::E));
  EXPECT_TRUE(world.input.held(Key::E));
  d.step();
  EXPECT_FALSE(world.input.pressed(Key::E));
  EXPECT_FALSE(world.input.held(Key::E)) << "a press lasts one frame";
  int heldFrames = 0;
  for (int i = 0; i < 60; ++i) {
    d.step();
    heldFrames += world.input.held(Key::D);
  }
  EXPECT_EQ(heldFrames, 30);
}

// The calls are not in frame order: D's release at 240 is recorded before the button's press at
// 100. The replay still has to come out sorted by frame.
TEST(InputRecorder, WritesWhatReplaysTheSameFrames) {
  eng::InputRecorder r;
  r.keyDown(30, Key::E);
  r.keyUp(31, Key::E);
  r.keyDown(60, Key::D);
  r.keyUp(240, Key::D);
  r.buttonDown(100, "BtnRight");
  r.buttonUp(130, "BtnRight");
  r.keyDown(300, Key::Space);  // still held at the end
  // 330 is the frame the recording ends on. Space has no release of its own, so the text closes it
  // there, which gives the last expected event.
  auto replay = InputScript::parse(r.text(330), "rec.txt");
  std::vector<std::pair<uint64_t, Kind>> got;
  for (auto& e : replay.events()) got.push_back({e.frame, e.kind});
  std::vector<std::pair<uint64_t, Kind>> want = {{30, Kind::KeyDown},  {31, Kind::KeyUp},        {60, Kind::KeyDown},
                                                 {100, Kind::ButtonDown}, {130, Kind::ButtonUp}, {240, Kind::KeyUp},
                                                 {300, Kind::KeyDown},  {330, Kind::KeyUp}};
  EXPECT_EQ(got, want);
}

}  // namespace
