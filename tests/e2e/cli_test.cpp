// The command line as a player or a bug report uses it: headless runs, their exit codes
// and messages, the state dump.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "platform/app.h"
#include "shared/persistent_data.h"
#include "support/game_world.h"
#include "support/temp_assets.h"

namespace {

// Starts the game's binary through a shell and judges it from outside, by exit code, printed text
// and the files it leaves behind. The codes checked are 0 for a good run, 1 for a scene, file or
// folder that cannot be used, 2 for a command line that is refused and 3 for an awaited scene that
// never loads. Runs that play a scene add dataDir(), so saves land in the test's own temporary
// folder. The seed test is the exception: it calls the option parser directly, in this process.
struct RunResult {
  int code;
  std::string output;
};

// `args` after the program, or (program false) the whole command line.
RunResult run(const std::string& args, bool program = true) {
  // Error output is folded into the same pipe, so a message is found whichever stream it was
  // printed to. With `program` false, `args` can begin with environment assignments, which the
  // shell accepts only in front of the program's name.
  std::string cmd = (program ? std::string(SUD_BINARY) + " " : std::string()) + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  // The pipe is read to its end before this call. Closing it earlier would cut the output short
  // and could end the child with a broken pipe, which would change its status.
  int status = pclose(p);
  // pclose gives a wait status, not the exit code: on Linux an exit with 3 arrives as 768, and the
  // macro takes the 3 out of it.
  return {WEXITSTATUS(status), out};
}

class Cli : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no test sees another's save. Dumps, scripts
  // and pictures are put here too.
  testing_support::TempFolder data;
  // The leading space lets callers append this straight after their last option.
  std::string dataDir() const { return " --data-dir " + data.path.string(); }
};

TEST_F(Cli, HeadlessSandboxRunsAndDumpsItsState) {
  auto dump = data.path / "state.json";
  RunResult r = run("--headless --scene Sandbox --seconds 2 --seed 7" + dataDir() + " --dump-state " + dump.string());
  ASSERT_EQ(r.code, 0) << r.output;
  std::ifstream in(dump);
  auto j = nlohmann::json::parse(in);
  EXPECT_EQ(j["scene"], "Sandbox");
  EXPECT_EQ(j["Variables"]["Levels"]["CurrentLevel"], 1);
  // The dump writes coins as text, so the expected value is a string; the number 0 would not
  // compare equal.
  EXPECT_EQ(j["Variables"]["Coins"]["TotalCoins"], "0");
}

// A run checked from outside: the music playing and every object with its template,
// place, layer and whether it is shown; the bestiary's kinds each where they were put.
TEST_F(Cli, TheDumpHoldsTheMusicAndTheScenesObjects) {
  auto dump = data.path / "level.json";
  ASSERT_EQ(run("--headless --scene Level1 --seconds 1" + dataDir() + " --dump-state " + dump.string()).code, 0);
  std::ifstream level(dump);
  auto l = nlohmann::json::parse(level);
  EXPECT_EQ(l["music"], "Levels01");

  dump = data.path / "bestiary.json";
  RunResult r = run("--headless --scene Bestiary --seconds 1" + dataDir() + " --dump-state " + dump.string());
  ASSERT_EQ(r.code, 0) << r.output;
  std::ifstream in(dump);
  auto j = nlohmann::json::parse(in);
  EXPECT_EQ(j["scene"], "Bestiary");
  // Indexed by path, so that a child is one lookup away: "Zombie1/Enemy" is the Enemy below the
  // Zombie1 root.
  std::map<std::string, nlohmann::json> byPath;
  for (auto& o : j["objects"]) byPath[o["path"].get<std::string>()] = o;
  for (const char* kind : {"Zombie1", "Ogre1", "Wizard2", "Dragon2"}) {
    SCOPED_TRACE(kind);
    // Checked before the lookup, because [] on the map would quietly insert a null entry for a
    // missing kind.
    ASSERT_TRUE(byPath.count(kind));
    // This reference stays good although the later [] lookups may insert entries: a std::map does
    // not move its elements.
    const nlohmann::json& root = byPath[kind];
    EXPECT_EQ(root["template"], std::string("Prefabs/Characters/") + kind);
    EXPECT_EQ(root["shown"], true);
    EXPECT_EQ(root["position"].size(), 2u);
    const nlohmann::json& enemy = byPath[std::string(kind) + "/Enemy"];
    EXPECT_EQ(enemy["layer"], "Enemy");
    EXPECT_EQ(enemy["shown"], true);
    EXPECT_FALSE(enemy.contains("template")) << "a part of a template is not made from one itself";
    // Hidden objects are listed in the dump as well, marked as not shown, rather than left out.
    EXPECT_EQ(byPath[std::string(kind) + "/Bubble"]["shown"], false);
  }
}

// A dump with no place to go is refused before the run, saying why, not after minutes of play.
TEST_F(Cli, ADumpStatePathWithNoPlaceToGoIsRefusedSayingWhy) {
  // This folder is never created, which is what the second case needs.
  const std::string missing = (data.path / "no-such-folder").string();
  const std::pair<std::string, std::string> cases[] = {
      {data.path.string(), "it is a folder"},
      {missing + "/state.json", "there is no folder " + missing},
  };
  for (const auto& [target, why] : cases) {
    // The run asked for is long on purpose: a path checked only when the dump is written would
    // first play 600 game seconds.
    RunResult r = run("--headless --scene Sandbox --seconds 600" + dataDir() + " --dump-state " + target);
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("cannot write the state dump " + target + ": " + why), std::string::npos) << r.output;
  }
}

TEST_F(Cli, UntilSceneEndsWithThreeWhenTheSceneNeverLoads) {
  // Sandbox does not lead to Menu within the one second, so the run ends by time with its own
  // code, 3, apart from the 1 of a refused input.
  RunResult r = run("--headless --scene Sandbox --seconds 1 --until-scene Menu" + dataDir());
  EXPECT_EQ(r.code, 3) << r.output;
  EXPECT_NE(r.output.find("'Menu' did not load"), std::string::npos) << r.output;
  // The scene the run starts in counts as loaded, so waiting for it succeeds.
  EXPECT_EQ(run("--headless --scene Sandbox --seconds 1 --until-scene Sandbox" + dataDir()).code, 0);
}

TEST_F(Cli, BadScenesAndOptionsAreRefusedClearly) {
  RunResult missing = run("--headless --scene NoSuchScene --seconds 1" + dataDir());
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.output.find("no scene named 'NoSuchScene'"), std::string::npos) << missing.output;

  testing_support::TempAssets assets;
  // The line break after the opening bracket puts the unknown component on the second line of the
  // file, which is the 2 expected in "Broken.json:2:".
  assets.write("scenes/Broken.json", "{\"objects\": [\n  {\"name\": \"x\", \"components\": [{\"type\": \"Nope\"}]}\n]}");
  RunResult broken = run("--headless --assets " + assets.root() + " --scene Broken --seconds 1" + dataDir());
  EXPECT_EQ(broken.code, 1);
  EXPECT_NE(broken.output.find("Broken.json:2:"), std::string::npos) << broken.output;
  EXPECT_NE(broken.output.find("unknown component 'Nope'"), std::string::npos) << broken.output;

  const std::string noAssets = (data.path / "no-assets").string();
  RunResult assetsMissing = run("--headless --assets " + noAssets + " --scene Level1 --seconds 1" + dataDir());
  EXPECT_EQ(assetsMissing.code, 1);
  EXPECT_NE(assetsMissing.output.find("the asset folder " + noAssets + " does not exist"), std::string::npos)
      << assetsMissing.output;

  RunResult script = run("--headless --scene Sandbox --input /nonexistent/script.txt" + dataDir());
  EXPECT_EQ(script.code, 1);
  EXPECT_NE(script.output.find("/nonexistent/script.txt"), std::string::npos) << script.output;

  // An unknown option and an option whose value is missing are both errors of the command line
  // itself, hence 2 and not 1.
  EXPECT_EQ(run("--frobnicate").code, 2);
  EXPECT_EQ(run("--seconds").code, 2);
  RunResult record = run("--headless --scene Sandbox --record " + (data.path / "rec.txt").string() + dataDir());
  EXPECT_EQ(record.code, 2);
  EXPECT_NE(record.output.find("--record records a window run"), std::string::npos) << record.output;
  for (const char* option : {"--dump-state", "--scene", "--input", "--record", "--until-scene", "--data-dir", "--assets"}) {
    // The quotes make the shell pass an empty argument. Without them the option would take the
    // following "--data-dir" as its value. Some options appear twice here, such as --scene, and
    // the empty one is refused even though the other has a good value.
    RunResult empty = run(std::string("--headless --scene Sandbox --seconds 1 ") + option + " ''" + dataDir());
    EXPECT_EQ(empty.code, 2) << option;
    EXPECT_NE(empty.output.find(std::string(option) + " needs a value"), std::string::npos) << empty.output;
  }
  RunResult renderer = run("--renderer fast");
  EXPECT_EQ(renderer.code, 2);
  EXPECT_NE(renderer.output.find("--renderer needs software or gpu"), std::string::npos) << renderer.output;
}

// A seed comes back exactly as the replay line printed it, however large; one that is not a
// whole number the game can hold is refused rather than rounded.
TEST(CliSeed, IsReadExactlyOrRefused) {
  std::string error;
  // This is 2^53 + 1, the first whole number a double cannot hold: read through one it would come
  // back as 9007199254740992.
  auto big = eng::parseRunOptions({"--seed", "9007199254740993"}, error);
  ASSERT_TRUE(big) << error;
  EXPECT_EQ(big->seed, 9007199254740993ull);
  // The largest value of 64 unsigned bits, 2^64 - 1; the first refused value below is one more.
  auto largest = eng::parseRunOptions({"--seed", "18446744073709551615"}, error);
  ASSERT_TRUE(largest) << error;
  EXPECT_EQ(largest->seed, 18446744073709551615ull);
  // Besides the overflow: a sign, a fraction, an exponent, a leading space and a hexadecimal form.
  // C's strtoull would take "-1" and " 7" without complaint, so the parser has to be stricter than
  // that.
  for (const char* bad : {"18446744073709551616", "-1", "1.5", "7e3", " 7", "0x10"}) {
    EXPECT_FALSE(eng::parseRunOptions({"--seed", bad}, error)) << bad;
    EXPECT_NE(error.find("--seed needs a whole number"), std::string::npos) << bad;
  }
}

TEST_F(Cli, AScriptClicksNamedButtonsAndRefusesUnknownOnes) {
  auto script = data.path / "pause.txt";
  // The unnamed stream closes at the end of the statement, so the script is on disk before the
  // game starts. Opening it again below replaces the old text.
  std::ofstream(script) << "1.0 click BtnPause\n";
  RunResult r = run("--headless --scene Sandbox --seconds 3 --input " + script.string() + dataDir());
  ASSERT_EQ(r.code, 0) << r.output;
  std::ofstream(script) << "1.0 click NoSuchButton\n";
  RunResult bad = run("--headless --scene Sandbox --seconds 3 --input " + script.string() + dataDir());
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.output.find("NoSuchButton"), std::string::npos) << bad.output;
}

// Pictures of a window run, on SDL's dummy video driver (it draws in memory): one at a
// time of the run's clock, one by F12 into the data folder; a headless run has none.
TEST_F(Cli, ScreenshotsAtATimeAndByF12) {
  auto shot = data.path / "menu.png";
  auto script = data.path / "f12.txt";
  std::ofstream(script) << "0.8 press F12\n";
  // The picture is due at 0.5 s and F12 at 0.8 s, both well inside the 1.5 s run.
  RunResult r = run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(SUD_BINARY) +
                        " --scene Menu --screen 800x600 --seconds 1.5 --screenshot 0.5 " + shot.string() + " --input " +
                        script.string() + dataDir(),
                    false);
  ASSERT_EQ(r.code, 0) << r.output;
  SDL_Surface* picture = IMG_Load(shot.string().c_str());
  ASSERT_NE(picture, nullptr) << IMG_GetError() << "\n" << r.output;
  EXPECT_EQ(picture->w, 800);
  EXPECT_EQ(picture->h, 600);
  SDL_FreeSurface(picture);
  // Counts names that begin with "screenshot-" and end in .png, so the timed menu.png in the same
  // folder is not taken for the F12 picture.
  int f12 = 0;
  for (const auto& e : std::filesystem::directory_iterator(data.path))
    f12 += e.path().filename().string().rfind("screenshot-", 0) == 0 && e.path().extension() == ".png";
  EXPECT_EQ(f12, 1) << r.output;

  RunResult headless = run("--headless --scene Menu --screenshot 1 " + shot.string() + dataDir());
  EXPECT_EQ(headless.code, 2);
  EXPECT_NE(headless.output.find("--screenshot needs a window run"), std::string::npos) << headless.output;
}

TEST_F(Cli, AGameQuitWhileAPotionSavesEverySecondLeavesItsLastSaveWhole) {
  PersistentData saved;
  saved.IsIntroDisplayed = true;
  saved.Items.set("SpeedPotion", 1);
  saved.Lives = 1;
  savePersistentData(data.path / "data.dat", saved);
  RunResult r = run("--headless --scene Level1 --seconds 6.5" + dataDir());
  ASSERT_EQ(r.code, 0) << r.output;
  const LoadResult after = loadPersistentData(data.path / "data.dat");
  ASSERT_EQ(after.status, LoadStatus::Loaded) << after.reason;
  const float* share = after.data.Items.find("SpeedPotion");
  ASSERT_NE(share, nullptr);
  // The limit is about 0.917. If the share falls by 1/60 a second, a save made after six seconds
  // holds 0.9 and passes, while one from the fourth second holds 0.933 and fails.
  EXPECT_LT(*share, 1.0F - 5.0F / 60) << "the last seconds' saves reached the disk before the game ended";
  // Counts the folder's entries: a temporary file left over from a save would make three.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.path), {}), 2) << "data.dat and analytics, no temporary file";
}

TEST_F(Cli, CheckAssetsDecodesEveryPictureSoundAndFontAndNamesTheBrokenOnes) {
  RunResult build = run("check-assets --assets " + std::string(SUD_TEST_ASSETS));
  EXPECT_EQ(build.code, 0) << build.output;
  EXPECT_NE(build.output.find("every one decodes"), std::string::npos) << build.output;

  // Whole files beside cut and garbled ones: a picture's header passes the headless size
  // read, its pixels do not.
  namespace fs = std::filesystem;
  testing_support::TempAssets assets;
  const fs::path from = SUD_TEST_ASSETS;
  auto bytesOf = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const fs::path picture = from / "Sprites/UI/pause.png", font = from / "Fonts/DejaVuSans.ttf";
  fs::path sound;
  for (const auto& e : fs::recursive_directory_iterator(from))
    if (e.path().extension() == ".ogg") sound = e.path();
  // Which sound is used does not matter, but one must exist: the good .ogg below is a copy of it.
  ASSERT_FALSE(sound.empty());
  struct File {
    const char* name;
    std::string bytes;
    const char* fault;  // nullptr: sound
  };
  // The first 60 bytes of a PNG hold its signature and size header, 33 bytes together, but not the
  // whole picture. The garbled sound starts with the Ogg page mark, so its first bytes alone do
  // not give it away.
  const File files[] = {
      {"Sprites/good.png", bytesOf(picture), nullptr},
      {"Sprites/cut.png", bytesOf(picture).substr(0, 60), "the picture does not decode"},
      {"Audio/good.ogg", bytesOf(sound), nullptr},
      {"Audio/garbled.ogg", "OggS" + std::string(4000, 'x'), "the sound does not decode"},
      {"Fonts/good.ttf", bytesOf(font), nullptr},
      {"Fonts/garbled.ttf", std::string(4000, '\1'), "the font does not open"},
  };
  for (const File& f : files) assets.write(f.name, f.bytes);
  RunResult checked = run("check-assets --assets " + assets.root());
  EXPECT_EQ(checked.code, 1) << checked.output;
  for (const File& f : files) {
    size_t at = checked.output.find(f.name);
    // Whole files must not be named in the output at all, so a listing of every file checked would
    // fail here.
    if (!f.fault) {
      EXPECT_EQ(at, std::string::npos) << f.name << " is whole: " << checked.output;
    } else {
      EXPECT_NE(checked.output.find(std::string(f.name) + ": " + f.fault), std::string::npos) << checked.output;
    }
  }
  // Must equal the number of entries above that have a fault.
  EXPECT_NE(checked.output.find("3 broken"), std::string::npos) << checked.output;
}

}  // namespace
