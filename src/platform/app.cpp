/*
 * Turns the words of the command line into RunOptions and carries one run through from there.
 * parseRunOptions fills the options; runGame checks the folders, builds the World, loads the first
 * scene, drives it headless or in a window and then writes the state dump. Mistakes in the options
 * come back as text, while failures during a run are exceptions that runGame turns into a message
 * on standard error and an exit code. The order inside runGame matters: components are registered
 * before the World takes the registry, and worldReady runs after installEngine but before a scene
 * loads.
 */
#include "platform/app.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/engine.h"
#include "platform/headless.h"
#include "platform/input_script.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace eng {

namespace {
constexpr double kDefaultHeadlessSeconds = 60;

// True only when the whole text is one finite number. stod stops at the first character it cannot
// use, so "2.5s" yields 2.5 with used = 3 against a size of 4 and is refused; "inf" and "nan"
// parse but fail isfinite. stod throws when there is no number or it is out of range, which also
// becomes false. out may already hold a new value when the result is false.
bool parseNumber(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}
// Read digit by digit, not through a double: every seed the game prints in its replay line
// (the clock's nanoseconds by default) must come back exactly.
bool parseSeed(const std::string& s, uint64_t& out) {
  const char* end = s.data() + s.size();
  // For an unsigned type from_chars accepts no sign, so "-1" fails instead of wrapping round to a
  // huge seed, and a value beyond 64 bits comes back as an error code.
  auto [stop, ec] = std::from_chars(s.data(), end, out);
  // Stopping short of the end means trailing characters, as in "12x", which would otherwise pass
  // as 12.
  return ec == std::errc() && stop == end;
}
}  // namespace

std::string usageText() {
  return "usage: sudsword [options]\n"
         "       sudsword save dump FILE      print a save file as JSON\n"
         "       sudsword save write FILE     write a save file from JSON on standard input\n"
         "       sudsword check-levels        check every level for what it needs\n"
         "       sudsword check-assets        decode every picture, sound and font, naming broken ones\n"
         "options:\n"
         "  --scene NAME         start in this scene\n"
         "  --headless           no window and no sound; fixed 1/60 s frames\n"
         "  --autoplay           the game plays the current level by itself (the player bot)\n"
         "  --seconds S          headless: run this long (default 60)\n"
         "  --until-scene NAME   end with 0 once NAME has loaded, 3 if --seconds runs out first\n"
         "  --input FILE         play a timed input script\n"
         "  --record FILE        window run: write what the player did, in the input script format\n"
         "  --dump-state FILE    at exit, write the scene and the game's shared state as JSON\n"
         "  --data-dir DIR       keep the save file and analytics in DIR\n"
         "  --seed N             seed of the random source (a replay needs the same seed)\n"
         "  --screen WxH         screen size (headless) or first window size\n"
         "  --assets DIR         asset folder (default: assets next to the program)\n"
         "  --renderer R         software or gpu (default: gpu unless OpenGL draws in software)\n"
         "  --screenshot T FILE  window run: save a PNG of the window at T seconds (repeatable)\n"
         "keys: F11 full screen, F12 a screenshot into the data folder\n";
}

// One pass from left to right: i stands on an option's name and moves on over the values that
// option takes. A repeated option overwrites its earlier value, except --screenshot, which adds to
// a list. The first bad word ends the parse with error set.
std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& error) {
  RunOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the word after the option, and the loop's own ++i then steps past it. The name
    // in a stays valid, because it refers to the element and not to i.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
      continue;
    }
    if (a == "--autoplay") {
      o.autoplay = true;
      continue;
    }
    if (a == "--screenshot") {
      // Two values must follow: with i = 0 the list needs at least three words, so that args[2]
      // exists.
      if (i + 2 >= args.size()) {
        error = "--screenshot needs a time and a file, e.g. --screenshot 2.5 shot.png";
        return std::nullopt;
      }
      TimedScreenshot shot;
      if (!parseNumber(args[i + 1], shot.seconds) || shot.seconds < 0 || args[i + 2].empty()) {
        error = "--screenshot needs a time in seconds and a file, e.g. --screenshot 2.5 shot.png";
        return std::nullopt;
      }
      shot.file = args[i + 2];
      o.screenshots.push_back(std::move(shot));
      // Skips the time and the file; the loop's ++i then lands on the next option.
      i += 2;
      continue;
    }
    // From here on a word is taken to have a value after it, so an option without one must be
    // handled above, or it would swallow the next word.
    auto v = value();
    if (!v) return std::nullopt;
    // An empty name would quietly mean none at all (no dump, no scene, the current folder):
    // refused, not run without what was asked for.
    if (v->empty()) {
      error = a + " needs a value, not an empty text";
      return std::nullopt;
    }
    if (a == "--scene") o.scene = *v;
    else if (a == "--input") o.inputFile = *v;
    else if (a == "--record") o.recordFile = *v;
    else if (a == "--until-scene") o.untilScene = *v;
    else if (a == "--dump-state") o.dumpStateFile = *v;
    else if (a == "--data-dir") o.dataDir = *v;
    else if (a == "--assets") o.assetRoot = *v;
    else if (a == "--renderer") {
      // Leaving the option out keeps RendererChoice::Auto, which has no word of its own here.
      if (*v != "software" && *v != "gpu") { error = "--renderer needs software or gpu"; return std::nullopt; }
      o.renderer = *v == "gpu" ? RendererChoice::Gpu : RendererChoice::Software;
    }
    else if (a == "--seconds") {
      // A negative length is refused because runHeadless reads one as "not given" and would run
      // the default time instead.
      if (!parseNumber(*v, o.seconds) || o.seconds < 0) { error = "--seconds needs a number of seconds"; return std::nullopt; }
    } else if (a == "--seed") {
      if (!parseSeed(*v, o.seed)) {
        error = "--seed needs a whole number from 0 to 18446744073709551615";
        return std::nullopt;
      }
      // Kept apart from the value, since 0 is a valid seed and could not be told from no seed at
      // all.
      o.seedGiven = true;
    } else if (a == "--screen") {
      int w = 0, h = 0;
      // "1280" alone fills only one number and is refused. Each side must lie within 64 to 16384,
      // and the options change only after both have passed.
      if (std::sscanf(v->c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 16384 || h > 16384) {
        error = "--screen needs WIDTHxHEIGHT, e.g. 1280x720";
        return std::nullopt;
      }
      o.screenWidth = w;
      o.screenHeight = h;
    } else {
      --i;
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  // Tested after the loop because --headless may stand before or after the option it rules out.
  if (o.headless && !o.screenshots.empty()) {
    error = "--screenshot needs a window run (a headless run draws nothing)";
    return std::nullopt;
  }
  if (o.headless && !o.recordFile.empty()) {
    error = "--record records a window run (a headless run has no player at its keys)";
    return std::nullopt;
  }
  return o;
}

std::string defaultAssetRoot(const char* argv0) {
  std::error_code ec;
  // On Linux this link names the running program, and canonical resolves further links, so a start
  // through a symlink still finds the assets beside the real file: /opt/game/sudsword gives
  // /opt/game/assets. If that fails, the path is built from argv0 and the current folder.
  auto exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0 ? argv0 : ".", ec);
  return (exe.parent_path() / "assets").string();
}

namespace {

std::string chooseScene(World& world, const RunOptions& o, const GameHooks& hooks) {
  // A scene asked for by name is passed on without a look at whether it exists; only the hook's
  // list is searched, and its first existing scene wins.
  if (!o.scene.empty()) return o.scene;
  for (auto& s : hooks.firstScenes)
    if (world.sceneExists(s)) return s;
  throw std::runtime_error("none of the first scenes exists in " + world.options().assetRoot);
}

// Why the state dump has no place at `file`, or "" when it may be written there.
std::string dumpStateProblem(const std::string& file) {
  std::error_code error;
  const std::filesystem::path path(file);
  if (std::filesystem::is_directory(path, error)) return "it is a folder";
  const std::filesystem::path folder = path.parent_path();
  // A bare name such as "state.json" has an empty parent and lands in the current folder, so only
  // a folder that is named needs checking.
  if (!folder.empty() && !std::filesystem::is_directory(folder, error))
    return "there is no folder " + folder.string();
  return "";
}

// Checked before the run as well as after it, so that a long run does not end in a dump
// that had nowhere to go.
void refuseDumpStateTarget(const RunOptions& o, const std::string& reason) {
  if (o.dumpStateFile.empty()) return;
  // A problem with the path itself goes before the caller's reason. With an empty reason, as
  // before the run, a usable path passes; after a failed write the reason is errno's text, so this
  // throws either way.
  std::string why = dumpStateProblem(o.dumpStateFile);
  if (why.empty()) why = reason;
  if (!why.empty()) throw std::runtime_error("cannot write the state dump " + o.dumpStateFile + ": " + why);
}

void writeDump(World& world, const RunOptions& o, const GameHooks& hooks) {
  if (o.dumpStateFile.empty()) return;
  nlohmann::ordered_json out;
  out["scene"] = world.sceneName();
  if (hooks.dumpState) {
    nlohmann::json game = hooks.dumpState(world);
    // The game's groups go in at the top level beside "scene", not under a key of their own, so a
    // group called "scene" would replace the name written above.
    for (auto& [k, v] : game.items()) out[k] = v;
  }
  std::ofstream f(o.dumpStateFile);
  f << out.dump(2) << "\n";
  // A stream that did not open ignores the write and is still in its failed state here, so this
  // one test covers a failed open too.
  if (!f) refuseDumpStateTarget(o, std::strerror(errno));
}

int runHeadless(World& world, const RunOptions& o) {
  HeadlessDriver driver(world);
  connectHeadlessDriver(world, driver);
  if (!o.inputFile.empty()) driver.play(InputScript::load(o.inputFile));
  double seconds = o.seconds >= 0 ? o.seconds : kDefaultHeadlessSeconds;
  uint64_t frames = frameOfSeconds(seconds);
  // Tested before the first step because runGame has already loaded a scene: if it is the wanted
  // one, the run succeeds without stepping a frame.
  bool reached = !o.untilScene.empty() && world.sceneName() == o.untilScene;
  while (!reached && driver.frame() < frames && !world.quitRequested()) {
    driver.step();
    reached = !o.untilScene.empty() && world.sceneName() == o.untilScene;
  }
  // A game that quits before the scene appears counts as not reached, just like one that runs out
  // of time. Without --until-scene both endings are a success.
  if (!o.untilScene.empty() && !reached) {
    std::cerr << "sudsword: the scene '" << o.untilScene << "' did not load within " << seconds
              << " s (now in '" << world.sceneName() << "')\n";
    return kExitSceneNotReached;
  }
  return kExitOk;
}

}  // namespace

int runGame(const RunOptions& o, const GameHooks& hooks) {
  try {
    // Said plainly, not as a missing scene file inside a folder that is not there.
    if (std::error_code e; !std::filesystem::is_directory(o.assetRoot, e))
      throw std::runtime_error("the asset folder " + o.assetRoot + " does not exist (--assets DIR)");
    refuseDumpStateTarget(o, "");
    auto registry = std::make_unique<Registry>();
    registerEngineComponents(*registry);
    if (hooks.registerComponents) hooks.registerComponents(*registry);
    WorldOptions wo{.assetRoot = o.assetRoot, .headless = o.headless, .screenWidth = o.screenWidth,
                    .screenHeight = o.screenHeight, .renderer = o.renderer,
                    .seed = o.seedGiven ? o.seed : static_cast<uint64_t>(
                                                       std::chrono::steady_clock::now().time_since_epoch().count())};
    // Ownership of the registry passes to the World here, so registration has to be finished
    // above.
    World world(wo, std::move(registry));
    installEngine(world, EngineSetup{.dataDir = o.dataDir, .adPlacements = hooks.adPlacements});
    if (hooks.worldReady) hooks.worldReady(world, o);
    world.loadScene(chooseScene(world, o, hooks));
    int code;
    if (o.headless) {
      code = runHeadless(world, o);
    } else {
      code = runDesktop(world, DesktopRun{.inputFile = o.inputFile, .recordFile = o.recordFile,
                                          .untilScene = o.untilScene, .seconds = o.seconds,
                                          .screenshots = o.screenshots});
    }
    // Also reached when the wanted scene never loaded, since that comes back as a code; an
    // exception skips the dump.
    writeDump(world, o, hooks);
    return code;
  } catch (const DataError& e) {
    std::cerr << "sudsword: bad data: " << e.what() << "\n";
    return kExitError;
  } catch (const std::exception& e) {
    std::cerr << "sudsword: " << e.what() << "\n";
    return kExitError;
  }
}

}  // namespace eng
