// Drawing: camera conversions at several window sizes, sprite bounds and picture names,
// drawing order, mirroring, missing pictures, screen draws headless, keys, touches and
// gamepads, the loop's focus and background handling, and a drawn frame read back from a
// screenshot (on the display if there is one, else in SDL's dummy video driver).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/render/camera.h"
#include "platform/render/desktop_loop.h"
#include "platform/render/graphics.h"
#include "platform/render/input_feed.h"
#include "platform/render/render.h"
#include "platform/render/renderer_memo.h"
#include "platform/render/scaled_copies.h"
#include "platform/render/sprite.h"
#include "platform/render/world_frame.h"
#include "platform/render/world_text.h"
#include "platform/world.h"
#include "support/fifo.h"
#include "support/temp_assets.h"
#include "support/window_without_display.h"

namespace {

using eng::Vec2;

struct Rgba {
  Uint8 r, g, b, a;
};

// A picture of one colour, or two halves (left, right), saved as a real PNG.
void writePicture(const testing_support::TempAssets& assets, const std::string& path, int w, int h, Rgba left,
                  Rgba right) {
  auto file = assets.dir / (path + ".png");
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Rect l{0, 0, w / 2, h}, r{w / 2, 0, w - w / 2, h};
  SDL_FillRect(s, &l, SDL_MapRGBA(s->format, left.r, left.g, left.b, left.a));
  SDL_FillRect(s, &r, SDL_MapRGBA(s->format, right.r, right.g, right.b, right.a));
  ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

void writePicture(const testing_support::TempAssets& assets, const std::string& path, int w, int h, Rgba c) {
  writePicture(assets, path, w, h, c, c);
}

void copyFonts(const testing_support::TempAssets& assets) {
  std::filesystem::create_directories(assets.dir / "Fonts");
  for (const char* f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
    std::filesystem::copy_file(std::filesystem::path(SUD_TEST_ASSETS) / "Fonts" / f, assets.dir / "Fonts" / f,
                               std::filesystem::copy_options::overwrite_existing);
}

std::unique_ptr<eng::World> makeWorld(const std::string& root, int width = 1280, int height = 720,
                                      bool headless = true) {
  auto w = std::make_unique<eng::World>(
      eng::WorldOptions{.assetRoot = root, .headless = headless, .screenWidth = width, .screenHeight = height},
      std::make_unique<eng::Registry>());
  eng::registerRenderComponents(w->registry());
  eng::installRender(*w);
  return w;
}

eng::Camera& addCamera(eng::World& w, Vec2 at, float size = 5) {
  eng::Object& o = w.createObject("Main Camera");
  o.setPosition(eng::Vec3{at.x, at.y, -10});
  auto& c = o.add<eng::Camera>();
  c.orthographicSize = size;
  return c;
}

eng::Sprite& addSprite(eng::World& w, const std::string& name, const std::string& picture, int order = 0) {
  eng::Object& o = w.createObject(name);
  auto& s = o.add<eng::Sprite>();
  s.setPicture(picture);
  s.sortingOrder = order;
  return s;
}

void expectNear(Vec2 a, Vec2 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

class RenderTest : public ::testing::Test {
 protected:
  testing_support::TempAssets assets;
};

// --- camera --------------------------------------------------------------------------

TEST_F(RenderTest, ScreenToWorldFollowsTheWindowsAspectRatio) {
  struct Case {
    int w, h;
  };
  for (Case c : {Case{1280, 720}, Case{800, 600}, Case{2560, 1080}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    auto w = makeWorld(assets.root(), c.w, c.h);
    eng::Camera& cam = addCamera(*w, {3, -2});
    ASSERT_EQ(eng::Camera::main(*w), &cam);
    float halfW = 5.0f * float(c.w) / float(c.h);
    EXPECT_NEAR(cam.viewWidth(), halfW * 2, 1e-4);
    EXPECT_FLOAT_EQ(cam.viewHeight(), 10);
    expectNear(cam.screenToWorld({c.w / 2.0f, c.h / 2.0f}), {3, -2}, "centre");
    expectNear(cam.screenToWorld({0, 0}), {3 - halfW, 3}, "top left");
    expectNear(cam.screenToWorld({float(c.w), float(c.h)}), {3 + halfW, -7}, "bottom right");
    expectNear(cam.worldToScreen({3 + halfW, 3}), {float(c.w), 0}, "top right back to pixels");
    expectNear(cam.worldToScreen(cam.screenToWorld({17, 230})), {17, 230}, "round trip");
  }
}

TEST_F(RenderTest, TheMainCameraIsTheFirstRunningOne) {
  auto w = makeWorld(assets.root());
  eng::Camera& first = addCamera(*w, {0, 0});
  eng::Camera& second = addCamera(*w, {5, 0});
  EXPECT_EQ(eng::Camera::main(*w), &first);
  first.object().setActive(false);
  EXPECT_EQ(eng::Camera::main(*w), &second);
}

// --- sprites -------------------------------------------------------------------------

TEST_F(RenderTest, SpriteBoundsFollowPictureSizeTransformAndPivot) {
  writePicture(assets, "Sprites/Test/wide", 64, 32, {255, 0, 0, 255});  // 2 x 1 units
  struct Case {
    const char* what;
    eng::Vec3 rotation, scale;
    Vec2 pivot;
    bool flipX;
    Vec2 center, extents;
  };
  const Case cases[] = {
      {"plain", {}, {1, 1, 1}, {0.5f, 0.5f}, false, {1, 2}, {1, 0.5f}},
      {"scaled", {}, {2, 3, 1}, {0.5f, 0.5f}, false, {1, 2}, {2, 1.5f}},
      {"quarter turn", {0, 0, 90}, {1, 1, 1}, {0.5f, 0.5f}, false, {1, 2}, {0.5f, 1}},
      {"pivot bottom left", {}, {1, 1, 1}, {0, 0}, false, {2, 2.5f}, {1, 0.5f}},
      {"pivot mirrored by flipX", {}, {1, 1, 1}, {0, 0}, true, {0, 2.5f}, {1, 0.5f}},
      {"pivot mirrored by a half turn", {0, 180, 0}, {1, 1, 1}, {0, 0}, false, {0, 2.5f}, {1, 0.5f}},
  };
  auto w = makeWorld(assets.root());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Sprite& s = addSprite(*w, "S", "Sprites/Test/wide");
    s.object().setLocalPosition({1, 2, 0});
    s.object().setLocalRotation(c.rotation);
    s.object().setLocalScale(c.scale);
    s.pivot = c.pivot;
    s.flipX = c.flipX;
    eng::Rect b = s.bounds();
    expectNear(b.center, c.center, "centre");
    expectNear(b.extents, c.extents, "extents");
  }
}

TEST_F(RenderTest, PictureNameIsTheFileNameAndPicturesLoadOnFirstUse) {
  writePicture(assets, "Sprites/UI/music", 16, 16, {0, 0, 0, 255});
  writePicture(assets, "Sprites/UI/no-music", 16, 16, {0, 0, 0, 255});
  assets.write("scenes/Menu.json", R"({"objects": [
    {"name": "BtnMusic", "components": [{"type": "Sprite", "picture": "Sprites/UI/music", "sortingOrder": 3}]}]})");
  auto w = makeWorld(assets.root());
  w->loadScene("Menu");
  auto& g = *w->system<eng::Graphics>();
  EXPECT_FALSE(g.isLoaded("Sprites/UI/music"));
  eng::Sprite* s = w->find("BtnMusic")->get<eng::Sprite>();
  EXPECT_EQ(s->pictureName(), "music");
  EXPECT_EQ(s->loadedPicture()->width, 16);
  EXPECT_TRUE(g.isLoaded("Sprites/UI/music"));
  s->setPicture("Sprites/UI/no-music");
  EXPECT_EQ(s->pictureName(), "no-music");
  EXPECT_EQ(g.picture("Sprites/UI/no-music").name, "no-music");
}

TEST_F(RenderTest, AMissingPictureIsADataErrorNamingIt) {
  assets.write("scenes/Broken.json", "{\"objects\": [\n  {\"name\": \"A\",\n   \"components\": [{\"type\": \"Sprite\", "
                                     "\"picture\": \"Sprites/Nowhere/ghost\"}]}]}");
  auto w = makeWorld(assets.root());
  try {
    w->loadScene("Broken");
    FAIL() << "the scene loaded";
  } catch (const eng::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("Sprites/Nowhere/ghost"), std::string::npos) << e.what();
    EXPECT_NE(e.file.find("Broken.json"), std::string::npos) << e.what();
    EXPECT_EQ(e.line, 3) << e.what();
  }
  eng::Object& o = w->createObject("B");
  auto& s = o.add<eng::Sprite>();
  try {
    s.setPicture("Sprites/Nowhere/other");
    FAIL() << "a missing picture was accepted";
  } catch (const eng::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("Sprites/Nowhere/other"), std::string::npos) << e.what();
    EXPECT_NE(e.file.find("Sprites/Nowhere/other.png"), std::string::npos) << e.what();
  }
  EXPECT_EQ(s.pictureName(), "");
}

TEST_F(RenderTest, SpritesAreDrawnBySortingOrderThenByTheOrderFirstShown) {
  writePicture(assets, "Sprites/Test/dot", 4, 4, {255, 255, 255, 255});
  auto w = makeWorld(assets.root());
  eng::Sprite& a = addSprite(*w, "a", "Sprites/Test/dot", 2);
  eng::Sprite& b = addSprite(*w, "b", "Sprites/Test/dot", 0);
  eng::Sprite& c = addSprite(*w, "c", "Sprites/Test/dot", 2);
  addSprite(*w, "d", "Sprites/Test/dot", -1);
  auto names = [&] {
    std::string out;
    for (eng::Sprite* s : w->system<eng::Graphics>()->spriteDrawList()) out += s->object().name();
    return out;
  };
  EXPECT_EQ(names(), "dbac");
  a.setShown(false);
  EXPECT_EQ(names(), "dbc");
  a.setShown(true);  // keeps its place among equals
  EXPECT_EQ(names(), "dbac");
  c.object().setActive(false);
  b.sortingOrder = 5;
  EXPECT_EQ(names(), "dab");
}

TEST_F(RenderTest, MirroringComesFromHalfTurnsNegativeScaleAndFlipX) {
  writePicture(assets, "Sprites/Test/dot", 4, 4, {255, 255, 255, 255});
  struct Case {
    float parentY, ownY, scaleX;
    bool flipX, mirrored;
  };
  const Case cases[] = {
      {0, 0, 1, false, false},   {0, 180, 1, false, true},  {180, 0, 1, false, true},
      {180, 180, 1, false, false}, {0, 180, 1, true, false}, {0, 0, -1, false, true},
      {0, 0, 1, true, true},     {0, -180, 1, false, true},
  };
  auto w = makeWorld(assets.root());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.parentY) + " " + std::to_string(c.ownY) + " " + std::to_string(c.scaleX) +
                 (c.flipX ? " flipX" : ""));
    eng::Object& parent = w->createObject("Parent");
    parent.setLocalRotation({0, c.parentY, 0});
    eng::Object& child = w->createObject("Child", &parent);
    child.setLocalRotation({0, c.ownY, 0});
    child.setLocalScale({c.scaleX, 1, 1});
    auto& s = child.add<eng::Sprite>();
    s.setPicture("Sprites/Test/dot");
    s.flipX = c.flipX;
    EXPECT_EQ(s.drawnMirrored(), c.mirrored);
  }
}

// --- screen draws and world texts headless -------------------------------------------

TEST_F(RenderTest, ScreenDrawsAreKeptHeadlessAndWindowSizeIsTheScreenSize) {
  writePicture(assets, "Sprites/UI/pause", 8, 8, {1, 2, 3, 255});
  auto w = makeWorld(assets.root(), 800, 600);
  auto& g = *w->system<eng::Graphics>();
  EXPECT_TRUE(g.headless());
  EXPECT_EQ(g.windowSize(), (eng::PixelSize{800, 600}));
  w->frame(1.0f / 60);
  eng::TextLabel label;
  g.drawPicture(g.picture("Sprites/UI/pause"), {10, 20, 30, 40}, {.fillAmount = 0.25f});
  g.drawText(label, "Paused", {}, {0, 0, 100, 20});
  ASSERT_EQ(g.screenDraws().size(), 2u);
  EXPECT_EQ(g.screenDraws()[0].what, "Sprites/UI/pause");
  EXPECT_FLOAT_EQ(g.screenDraws()[0].fillAmount, 0.25f);
  EXPECT_EQ(g.screenDraws()[1].what, "Paused");
  EXPECT_TRUE(g.screenDraws()[1].isText);
  EXPECT_EQ(label.builds(), 0);  // nothing is rendered without a window
  w->frame(1.0f / 60);
  EXPECT_TRUE(g.screenDraws().empty());  // a new frame starts empty
}

TEST_F(RenderTest, WorldTextSizeFollowsTheCameraAndFontsMeasure) {
  copyFonts(assets);
  auto w = makeWorld(assets.root(), 1280, 720);
  eng::Camera& cam = addCamera(*w, {0, 0});
  eng::Object& o = w->createObject("Coin");
  o.setPosition(eng::Vec3{2, 1, 0});
  auto& t = o.add<eng::WorldText>();
  t.text = "0.5";
  t.size = 0.5f;
  EXPECT_NEAR(t.styleFor(cam).pixelSize, 0.5f * 72, 1e-3);  // 720 px for 10 units
  expectNear(t.anchorOnScreen(cam), {640 + 2 * 72, 360 - 72}, "anchor");
  auto& g = *w->system<eng::Graphics>();
  Vec2 one = g.measureText("Speed Potion", {.pixelSize = 20});
  Vec2 two = g.measureText("Speed Potion\r\nSpeed Potion", {.pixelSize = 20});
  EXPECT_GT(one.x, 40);
  EXPECT_NEAR(two.x, one.x, 1);  // the carriage return draws nothing
  EXPECT_GT(two.y, one.y * 1.5f);
}

// A world text's block is placed by its anchor: its left, centre or right, and its top,
// middle or bottom at the object's position.
TEST_F(RenderTest, WorldTextBlocksSitOnTheirAnchorAsTheirAlignmentsSay) {
  auto w = makeWorld(assets.root(), 1280, 720);
  eng::Camera& cam = addCamera(*w, {0, 0});
  eng::Object& o = w->createObject("Story");
  o.setPosition(eng::Vec3{2, 1, 0});
  auto& t = o.add<eng::WorldText>();
  const Vec2 anchor{640 + 2 * 72, 360 - 72}, size{300, 120};
  struct Case {
    const char* name;
    eng::TextAlign h;
    eng::TextVerticalAlign v;
    Vec2 topLeft;
  };
  const Case cases[] = {
      {"middle centre (the default)", eng::TextAlign::Center, eng::TextVerticalAlign::Middle, {anchor.x - 150, anchor.y - 60}},
      {"top left", eng::TextAlign::Left, eng::TextVerticalAlign::Top, {anchor.x, anchor.y}},
      {"bottom right", eng::TextAlign::Right, eng::TextVerticalAlign::Bottom, {anchor.x - 300, anchor.y - 120}},
  };
  EXPECT_EQ(t.verticalAlignment, eng::TextVerticalAlign::Middle);
  for (const Case& c : cases) {
    t.alignment = c.h;
    t.verticalAlignment = c.v;
    expectNear(t.blockTopLeft(cam, size), c.topLeft, c.name);
  }
}

// --- input and the loop ----------------------------------------------------------------

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  return e;
}

SDL_Event padEvent(Uint32 type, int which) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_CONTROLLERAXISMOTION) {
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = static_cast<Sint16>(which);
  } else {
    e.cbutton.button = static_cast<Uint8>(which);
  }
  return e;
}

TEST_F(RenderTest, KeysArrowsAndGamepadsHoldTheSameKeys) {
  auto w = makeWorld(assets.root(), 1280, 720);
  eng::InputFeed feed(*w, w->system<eng::Graphics>());
  std::string fed;
  feed.onEvent = [&](const eng::FedEvent& e) {
    if (e.kind != eng::FedEvent::Kind::Pointer)
      fed += std::string(e.kind == eng::FedEvent::Kind::KeyDown ? "+" : "-") + std::string(eng::keyName(e.key)) + " ";
  };
  struct Step {
    SDL_Event event;
    eng::Key key;
    bool held, gamepad;
  };
  const Step steps[] = {
      {keyEvent(SDL_KEYDOWN, SDLK_a), eng::Key::A, true, false},
      {keyEvent(SDL_KEYDOWN, SDLK_LEFT), eng::Key::A, true, false},
      {keyEvent(SDL_KEYUP, SDLK_a), eng::Key::A, true, false},  // the arrow still holds it
      {keyEvent(SDL_KEYUP, SDLK_LEFT), eng::Key::A, false, false},
      {keyEvent(SDL_KEYDOWN, SDLK_UP), eng::Key::Space, true, false},
      {padEvent(SDL_CONTROLLERAXISMOTION, 30000), eng::Key::D, true, true},
      {padEvent(SDL_CONTROLLERAXISMOTION, 3000), eng::Key::D, false, true},  // inside the dead zone
      {padEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), eng::Key::E, true, true},
      {padEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START), eng::Key::Escape, true, true},
      {padEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT), eng::Key::A, true, true},
  };
  for (const Step& s : steps) {
    feed.handle(s.event);
    w->frame(1.0f / 60);
    EXPECT_EQ(w->input.held(s.key), s.held) << eng::keyName(s.key) << " after event " << s.event.type;
    EXPECT_EQ(w->input.gamepadInUse, s.gamepad);
  }
  // The menus' own keys come along with the game's: the arrow Left is A and Left, the
  // pad's south button E and Accept.
  EXPECT_EQ(fed, "+A +Left -A -Left +Space +Up +D +Right -D -Right +E +Accept +Escape +A +Left ");

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  finger.tfinger.fingerId = 7;
  feed.handle(finger);
  SDL_Event touchAsMouse{};
  touchAsMouse.type = SDL_MOUSEBUTTONDOWN;
  touchAsMouse.button.which = SDL_TOUCH_MOUSEID;
  touchAsMouse.button.button = SDL_BUTTON_LEFT;
  feed.handle(touchAsMouse);  // the same touch again, as SDL's synthetic mouse: ignored
  w->frame(1.0f / 60);
  ASSERT_EQ(w->input.pointerEvents().size(), 1u);
  const eng::PointerEvent& p = w->input.pointerEvents()[0];
  EXPECT_EQ(p.phase, eng::PointerPhase::Down);
  expectNear(p.screen, {640, 180}, "touch in window pixels");
  EXPECT_EQ(p.finger, 7);
  EXPECT_FALSE(w->input.gamepadInUse);
}

void push(Uint32 type, Uint8 windowEvent = 0) {
  SDL_Event e{};
  e.type = type;
  e.window.event = windowEvent;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST_F(RenderTest, TheLoopReportsFocusSleepsInTheBackgroundAndEndsOnQuit) {
  auto w = makeWorld(assets.root());
  std::vector<bool> lost;
  w->onFocusLost([&](bool background) { lost.push_back(background); });
  eng::DesktopLoop loop(*w, *w->system<eng::Graphics>());
  int frames = 0;
  loop.beforeFrame = [&](float dt) {
    ++frames;
    EXPECT_LE(dt, eng::DesktopLoop::kMaxFrameSeconds);
  };
  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
  ASSERT_TRUE(loop.runOnce());
  EXPECT_EQ(lost, std::vector<bool>{false});
  EXPECT_EQ(frames, 1);
  push(SDL_APP_WILLENTERBACKGROUND);
  ASSERT_TRUE(loop.runOnce());
  EXPECT_EQ(lost, (std::vector<bool>{false, true}));
  EXPECT_TRUE(loop.sleeping());
  EXPECT_EQ(frames, 1);  // no frame in the background
  push(SDL_APP_DIDENTERFOREGROUND);
  ASSERT_TRUE(loop.runOnce());
  EXPECT_EQ(frames, 2);
  push(SDL_QUIT);
  EXPECT_FALSE(loop.runOnce());
  EXPECT_EQ(frames, 2);
}

TEST_F(RenderTest, AGamepadPluggedInWalksFiresAndLetsGoWhenPulledOut) {
  auto w = makeWorld(assets.root());
  eng::DesktopLoop loop(*w, *w->system<eng::Graphics>());
  // Pads are looked for from the frame after the first whole one with no scene loading.
  ASSERT_TRUE(loop.runOnce());
  ASSERT_TRUE(w->settled());
  ASSERT_TRUE(loop.runOnce());
  int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  ASSERT_TRUE(loop.runOnce());  // the pad is found and opened
  SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  ASSERT_TRUE(loop.runOnce());
  EXPECT_TRUE(w->input.held(eng::Key::A));
  EXPECT_TRUE(w->input.pressed(eng::Key::E));
  EXPECT_TRUE(w->input.gamepadInUse);
  SDL_JoystickDetachVirtual(device);
  ASSERT_TRUE(loop.runOnce());
  EXPECT_FALSE(w->input.held(eng::Key::A));
  EXPECT_FALSE(w->input.held(eng::Key::E));
}

// --- a real window -------------------------------------------------------------------

// Draws a screen picture on top of the world, as the screen UI does from its own subsystem.
struct ScreenOverlay : eng::Subsystem {
  eng::Graphics* g = nullptr;
  eng::TextLabel label;
  void draw(eng::World&) override {
    g->drawPicture(g->picture("Sprites/UI/bar"), {0, 0, 100, 50}, {.fillAmount = 0.5f});
    g->drawText(label, "Sudsword", {.pixelSize = 24, .color = {1, 1, 0, 1}}, {0, 300, 640, 60});
  }
};

bool colourNear(const SDL_Surface* s, int x, int y, Rgba want) {
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
  auto near = [](Uint8 a, Uint8 b) { return std::abs(int(a) - int(b)) <= 8; };
  return near(p[0], want.r) && near(p[1], want.g) && near(p[2], want.b);
}

using testing_support::WindowWithoutDisplay;

// Runs a frame and counts the pixels of the window near each colour.
std::vector<int> drawAndCount(eng::World& w, const std::string& shot, std::vector<Rgba> colours) {
  w.system<eng::Graphics>()->requestScreenshot(shot);
  w.frame(1.0f / 60);
  std::vector<int> counts(colours.size(), 0);
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  EXPECT_NE(loaded, nullptr) << IMG_GetError();
  if (!loaded) return counts;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      for (size_t i = 0; i < colours.size(); ++i) counts[i] += colourNear(s, x, y, colours[i]);
  SDL_FreeSurface(s);
  return counts;
}

std::string pixelAt(const SDL_Surface* s, int x, int y) {
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

TEST_F(RenderTest, AWindowShowsTheWorldScaledWithTheScreenUiOnTop) {
  WindowWithoutDisplay window;
  writePicture(assets, "Sprites/Test/red", 32, 32, {255, 0, 0, 255});
  writePicture(assets, "Sprites/Test/green", 16, 16, {0, 255, 0, 255});
  writePicture(assets, "Sprites/Test/yellow", 32, 32, {255, 255, 0, 255});
  writePicture(assets, "Sprites/Test/halves", 64, 32, {255, 255, 255, 255}, {0, 0, 0, 255});
  writePicture(assets, "Sprites/UI/bar", 10, 10, {255, 0, 255, 255});
  writePicture(assets, "Sprites/Test/glass", 32, 32, {255, 255, 255, 128});
  copyFonts(assets);
  auto w = makeWorld(assets.root(), 640, 360, false);
  auto& g = *w->system<eng::Graphics>();
  auto& overlay = w->addSystem(std::make_unique<ScreenOverlay>());
  overlay.g = &g;
  addCamera(*w, {0, 0}).backgroundColor = {0, 0, 1, 1};
  addSprite(*w, "Green", "Sprites/Test/green", 1);  // above the red one drawn after it
  addSprite(*w, "Red", "Sprites/Test/red", 0);
  eng::Sprite& yellow = addSprite(*w, "Yellow", "Sprites/Test/yellow");
  yellow.object().setPosition(eng::Vec3{-4, 2, 0});
  yellow.pivot = {0, 0};
  eng::Sprite& halves = addSprite(*w, "Halves", "Sprites/Test/halves");
  halves.object().setPosition(eng::Vec3{4, -2, 0});
  halves.object().setLocalRotation({0, 180, 0});
  // Opaque pictures are copied without blending; one with see-through pixels still blends.
  addSprite(*w, "Glass", "Sprites/Test/glass").object().setPosition(eng::Vec3{-4, -2, 0});
  EXPECT_TRUE(g.picture("Sprites/Test/red").opaque);
  EXPECT_FALSE(g.picture("Sprites/Test/glass").opaque);
  std::string dir = std::getenv("SUD_SCREENSHOT_DIR") ? std::getenv("SUD_SCREENSHOT_DIR") : assets.root();
  std::string shot = dir + "/render_test_window.png";
  g.requestScreenshot(shot);
  w->frame(1.0f / 60);
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_EQ(s->w, 640);
  // 360 pixels for 10 units: 36 pixels a unit, the camera at the window's centre (320, 180).
  struct Probe {
    const char* what;
    int x, y;
    Rgba want;
  };
  const Probe probes[] = {
      {"green above red at the centre", 320, 180, {0, 255, 0, 255}},
      {"red around it", 320 + 13, 180, {255, 0, 0, 255}},
      {"background", 320 + 60, 180, {0, 0, 255, 255}},
      {"yellow from its bottom-left pivot", 176 + 18, 72 + 18, {255, 255, 0, 255}},
      {"mirrored: black on the left", 464 - 18, 252, {0, 0, 0, 255}},
      {"mirrored: white on the right", 464 + 18, 252, {255, 255, 255, 255}},
      {"screen picture filled half", 25, 25, {255, 0, 255, 255}},
      {"its empty half shows the world", 75, 25, {0, 0, 255, 255}},
      {"half see-through white over the background", 176, 252, {128, 128, 255, 255}},
  };
  for (const Probe& p : probes)
    EXPECT_TRUE(colourNear(s, p.x, p.y, p.want)) << p.what << ": " << pixelAt(s, p.x, p.y);
  SDL_FreeSurface(s);
  EXPECT_GE(overlay.label.builds(), 1);
  w->frame(1.0f / 60);
  EXPECT_EQ(overlay.label.builds(), 1);  // the same text is not made again
}

// A frame that would draw just what the window shows already (the idle menu) is neither
// drawn nor presented; anything that changes a pixel (a sprite moving, a text, the screen
// UI, a fade) is, and so is the frame after the window was uncovered or a screenshot asked.
TEST_F(RenderTest, AFrameWithNothingNewIsNotDrawnAgain) {
  WindowWithoutDisplay window;
  writePicture(assets, "Sprites/Test/red", 32, 32, {255, 0, 0, 255});
  writePicture(assets, "Sprites/UI/bar", 10, 10, {255, 0, 255, 255});
  copyFonts(assets);
  auto w = makeWorld(assets.root(), 320, 180, false);
  auto& g = *w->system<eng::Graphics>();
  auto& overlay = w->addSystem(std::make_unique<ScreenOverlay>());
  overlay.g = &g;
  addCamera(*w, {0, 0}).backgroundColor = {0, 0, 1, 1};
  eng::Sprite& red = addSprite(*w, "Red", "Sprites/Test/red");
  auto presents = [&] {
    w->frame(1.0f / 60);
    return g.presentedLastFrame();
  };
  EXPECT_TRUE(presents()) << "the first frame";
  EXPECT_FALSE(presents()) << "nothing moved";
  EXPECT_FALSE(presents());
  red.object().setPosition(eng::Vec3{1, 0, 0});
  EXPECT_TRUE(presents()) << "a sprite moved";
  EXPECT_FALSE(presents());
  red.color.a = 0.5f;
  EXPECT_TRUE(presents()) << "a sprite faded";
  red.color.a = 1;
  EXPECT_TRUE(presents());
  g.redrawNextFrame();
  EXPECT_TRUE(presents()) << "the window was uncovered";
  EXPECT_FALSE(presents());
  // The screen UI's text changes: a new texture, maybe where the old one was.
  struct Text : eng::Subsystem {
    eng::Graphics* g = nullptr;
    eng::TextLabel label;
    std::string text = "3";
    void draw(eng::World&) override { g->drawText(label, text, {.pixelSize = 24, .color = {1, 1, 1, 1}}, {0, 0, 100, 40}); }
  };
  auto& counter = w->addSystem(std::make_unique<Text>());
  counter.g = &g;
  EXPECT_TRUE(presents());
  EXPECT_FALSE(presents());
  counter.text = "2";
  EXPECT_TRUE(presents()) << "a text changed";
  EXPECT_FALSE(presents());
  // A screenshot of a still frame shows it whole.
  std::vector<int> counts = drawAndCount(*w, assets.root() + "/still.png", {{255, 0, 0, 255}, {0, 0, 255, 255}});
  EXPECT_TRUE(g.presentedLastFrame());
  EXPECT_GT(counts[0], 100) << "the red sprite";
  EXPECT_GT(counts[1], 10000) << "the background";
}

// A still world under a screen that changes every frame (the loading bar), until a sprite
// moves: the world's target is not drawn again while the world is still (unless the window
// was uncovered, when it may hold nothing), pictures drawn at one size again and again are kept scaled,
// and every frame's pixels are those drawn afresh. The world has pictures clipped by the
// edge and wholly inside, opaque, sharp-edged and half see-through ones, tinted and faded.
TEST_F(RenderTest, ReusingWhatWasDrawnDrawsTheSamePixels) {
  WindowWithoutDisplay window;
  writePicture(assets, "Sprites/Test/wall", 64, 32, {200, 40, 40, 255}, {40, 200, 40, 255});
  writePicture(assets, "Sprites/Test/rim", 30, 30, {255, 255, 0, 255}, {0, 0, 0, 0});
  writePicture(assets, "Sprites/Test/glass", 32, 32, {255, 255, 255, 100}, {20, 60, 200, 180});
  writePicture(assets, "Sprites/UI/bar", 10, 10, {255, 0, 255, 255}, {0, 0, 0, 0});
  struct Bar : eng::Subsystem {
    eng::Graphics* g = nullptr;
    float width = 40;
    void draw(eng::World&) override {
      g->drawPicture(g->picture("Sprites/UI/bar"), {100, 150, 300, 40});  // the frame: one size
      g->drawPicture(g->picture("Sprites/UI/bar"), {110, 160, width, 20}, {.tint = {1, 1, 1, 0.5f}});
      width += 7;  // the bar grows
    }
  };
  auto frames = [&](bool reuse, bool& keptWorld, size_t& keptCopies) {
    auto w = makeWorld(assets.root(), 640, 360, false);
    auto& g = *w->system<eng::Graphics>();
    g.setReuseDrawing(reuse);
    w->addSystem(std::make_unique<Bar>()).g = &g;
    addCamera(*w, {0.3f, 0.1f}).backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    struct Place {
      const char* picture;
      Vec2 at;
      eng::Color color;
    };
    eng::Object* last = nullptr;  // drawn last into the world's target
    for (const Place& p : {Place{"Sprites/Test/wall", {-9.5f, 4.6f}, {1, 1, 1, 1}},  // past the top left
                           Place{"Sprites/Test/wall", {0, 0}, {1, 1, 1, 1}},
                           Place{"Sprites/Test/rim", {2, -1}, {1, 0.5f, 0.5f, 1}},
                           Place{"Sprites/Test/rim", {9.4f, -4.8f}, {1, 1, 1, 1}},  // past the bottom right
                           Place{"Sprites/Test/glass", {-2, 1}, {1, 1, 1, 1}},
                           Place{"Sprites/Test/glass", {-8.9f, -1}, {1, 1, 1, 0.7f}},  // past the left, faded
                           Place{"Sprites/Test/glass", {-1.5f, 1.4f}, {1, 1, 1, 1}}}) {
      eng::Sprite& s = addSprite(*w, p.picture, p.picture);
      s.object().setPosition(eng::Vec3{p.at.x, p.at.y, 0});
      s.object().setLocalScale({1.5f, 1.5f, 1});
      s.color = p.color;
      last = &s.object();
    }
    eng::Object& moved = *w->find("Sprites/Test/rim");
    std::vector<std::string> shots;
    for (int i = 0; i < 6; ++i) {
      if (i == 4) moved.setPosition(eng::Vec3{3, 1, 0});  // the world changes
      if (i == 5) last->setActive(false);                  // and the last picture drawn into it goes
      if (i == 2) g.redrawNextFrame();                     // the window was uncovered
      std::string shot = assets.root() + "/reuse_" + std::to_string(reuse) + "_" + std::to_string(i) + ".png";
      g.requestScreenshot(shot);
      w->frame(1.0f / 60);
      std::ifstream in(shot, std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      shots.push_back(bytes.str());
      keptWorld = keptWorld || g.keptTheWorldLastFrame();
      if (i == 2 || i == 4 || i == 5) {
        EXPECT_FALSE(g.keptTheWorldLastFrame()) << "frame " << i << " draws the world afresh";
      }
    }
    keptCopies = g.scaledCopies() ? g.scaledCopies()->kept() : 0;
    return shots;
  };
  bool keptWorld = false, keptWorldFresh = false;
  size_t kept = 0, keptFresh = 0;
  std::vector<std::string> reused = frames(true, keptWorld, kept);
  std::vector<std::string> fresh = frames(false, keptWorldFresh, keptFresh);
  EXPECT_TRUE(keptWorld) << "the still world's target was kept";
  EXPECT_GT(kept, 0u) << "pictures were kept scaled";
  EXPECT_FALSE(keptWorldFresh);
  ASSERT_EQ(reused.size(), fresh.size());
  for (size_t i = 0; i < reused.size(); ++i) {
    SDL_RWops* a = SDL_RWFromConstMem(reused[i].data(), int(reused[i].size()));
    SDL_RWops* b = SDL_RWFromConstMem(fresh[i].data(), int(fresh[i].size()));
    SDL_Surface* sa = IMG_Load_RW(a, 1);
    SDL_Surface* sb = IMG_Load_RW(b, 1);
    ASSERT_TRUE(sa && sb) << IMG_GetError();
    SDL_Surface* ca = SDL_ConvertSurfaceFormat(sa, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* cb = SDL_ConvertSurfaceFormat(sb, SDL_PIXELFORMAT_RGBA32, 0);
    int differing = 0;
    for (int y = 0; y < ca->h; ++y)
      differing += std::memcmp(static_cast<Uint8*>(ca->pixels) + y * ca->pitch,
                               static_cast<Uint8*>(cb->pixels) + y * cb->pitch, size_t(ca->w) * 4) != 0;
    EXPECT_EQ(differing, 0) << "rows differing in frame " << i;
    for (SDL_Surface* s : {sa, sb, ca, cb}) SDL_FreeSurface(s);
  }
}

// A picture kept scaled is let go some seconds after it was last drawn at that size, so a
// long game does not gather every size it ever drew.
TEST_F(RenderTest, PicturesKeptScaledAreLetGoWhenNoLongerDrawnAtThatSize) {
  WindowWithoutDisplay window;
  writePicture(assets, "Sprites/Test/wall", 16, 16, {200, 40, 40, 255}, {40, 200, 40, 255});
  auto w = makeWorld(assets.root(), 320, 180, false);
  auto& g = *w->system<eng::Graphics>();
  addCamera(*w, {0, 0});
  eng::Sprite& kept = addSprite(*w, "Kept", "Sprites/Test/wall");
  eng::Sprite& moving = addSprite(*w, "Moving", "Sprites/Test/wall");  // every frame is drawn
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      moving.object().setPosition(eng::Vec3{float(i % 7) * 0.25f, 1, 0});
      w->frame(1.0f / 60);
    }
  };
  for (eng::Sprite* s : {&kept, &moving}) s->object().setLocalScale({2, 2, 1});  // drawn at twice its size
  frames(10);
  ASSERT_NE(g.scaledCopies(), nullptr) << "the software renderer keeps scaled pictures";
  size_t first = g.scaledCopies()->kept();
  EXPECT_GE(first, 1u);
  kept.object().setActive(false);
  moving.object().setLocalScale({3, 3, 1});
  frames(20);
  EXPECT_EQ(g.scaledCopies()->kept(), first + 1) << "a second size";
  frames(10 * 60);
  EXPECT_EQ(g.scaledCopies()->kept(), first) << "the first size, drawn no more, was let go";
}

// Which renderer draws is found out at the first start and kept in the data folder; a later
// start on the same machine takes it from there instead of asking OpenGL, and a note
// written for another machine (another driver, another SDL) is asked again and rewritten.
TEST_F(RenderTest, TheRendererFoundAtOneStartIsKeptForTheNext) {
  auto memoFile = assets.dir / "data" / "renderer.txt";
  std::filesystem::create_directories(memoFile.parent_path());
  eng::RendererMemo memo(memoFile, "this machine");
  EXPECT_FALSE(memo.recall()) << "no note yet";
  memo.remember(eng::RendererChoice::Software, "llvmpipe (LLVM 15.0.6, 256 bits)");
  EXPECT_EQ(memo.recall(), eng::RendererChoice::Software);
  memo.remember(eng::RendererChoice::Gpu, "Mesa Intel(R) UHD Graphics 620");
  EXPECT_EQ(memo.recall(), eng::RendererChoice::Gpu);
  EXPECT_FALSE(eng::RendererMemo(memoFile, "another machine").recall());
  std::ofstream(memoFile, std::ios::trunc) << "not a note\n";
  EXPECT_FALSE(memo.recall()) << "a broken note is asked again";
  EXPECT_FALSE(eng::RendererMemo({}, "this machine").recall()) << "no data folder, nothing kept";

  WindowWithoutDisplay window;
  auto open = [&] {
    auto w = std::make_unique<eng::World>(
        eng::WorldOptions{.assetRoot = assets.root(), .headless = false, .screenWidth = 320, .screenHeight = 200},
        std::make_unique<eng::Registry>());
    eng::installRender(*w, memoFile);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->system<eng::Graphics>()->renderer(), &info);
    return std::string(info.name ? info.name : "");
  };
  auto lines = [&] {
    std::ifstream in(memoFile);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  };
  std::filesystem::remove(memoFile);
  open();
  std::vector<std::string> first = lines();
  ASSERT_GE(first.size(), 3u) << "the first start writes its note";
  EXPECT_TRUE(first[2] == "gpu" || first[2] == "software") << first[2];
  // As if OpenGL had been found to draw in software: the next start draws in software at once.
  std::ofstream(memoFile, std::ios::trunc) << first[0] << "\n" << first[1] << "\nsoftware\nllvmpipe\n";
  EXPECT_EQ(open(), "software");
  // Another driver since: asked again, and the note is this machine's once more.
  std::ofstream(memoFile, std::ios::trunc) << first[0] << "\nan older driver\nsoftware\nllvmpipe\n";
  open();
  EXPECT_EQ(lines().at(1), first[1]);
}

// A FIFO or a folder where the note belongs is neither read nor written: the start goes on
// (it used to wait for ever opening the FIFO to write) and says why nothing was kept.
TEST_F(RenderTest, ARendererNoteThatIsNotAFileIsLeftAloneAndTheStartGoesOn) {
  auto folder = assets.dir / "odd";
  std::filesystem::create_directories(folder / "renderer.txt");
  auto fifo = assets.dir / "fifo.txt";
  testing_support::makeFifo(fifo);
  for (const auto& file : {folder / "renderer.txt", fifo}) {
    eng::clearLoggedLines();
    eng::RendererMemo memo(file, "this machine");
    testing_support::expectNoWaitOnFifo(file, [&] { memo.remember(eng::RendererChoice::Software, "llvmpipe"); });
    EXPECT_FALSE(memo.recall()) << file;
    bool told = false;
    for (const auto& line : eng::loggedLines()) told |= line.find("renderer choice was not remembered") != std::string::npos;
    EXPECT_TRUE(told) << file;
  }
}

TEST_F(RenderTest, AnOutlinedTextHasARimOfItsOutlineColour) {
  WindowWithoutDisplay window;
  copyFonts(assets);
  struct Text : eng::Subsystem {
    eng::Graphics* g = nullptr;
    eng::TextLabel label;
    float outline = 0;
    void draw(eng::World&) override {
      g->drawText(label, "88", {.pixelSize = 80, .color = {1, 1, 1, 1}, .outline = outline, .outlineColor = {1, 0, 0, 1}},
                  {0, 0, 320, 180});
    }
  };
  auto w = makeWorld(assets.root(), 320, 180, false);
  auto& text = w->addSystem(std::make_unique<Text>());
  text.g = w->system<eng::Graphics>();
  addCamera(*w, {0, 0}).backgroundColor = {0, 0, 1, 1};
  auto redPixels = [&](float outline) {
    text.outline = outline;
    return drawAndCount(*w, assets.root() + "/outline.png", {{255, 0, 0, 255}})[0];
  };
  EXPECT_EQ(redPixels(0), 0);
  EXPECT_GT(redPixels(3), 200) << "a rim round the white digits";
}

TEST_F(RenderTest, StoryTextsAreDrawnOverEveryPictureOfTheWorld) {
  WindowWithoutDisplay window;
  copyFonts(assets);
  writePicture(assets, "Sprites/Test/cloud", 64, 64, {255, 0, 0, 255});
  auto w = makeWorld(assets.root(), 320, 180, false);
  addCamera(*w, {0, 0}).backgroundColor = {0, 0, 1, 1};
  // A cloud in front of everything else the scene draws, and a text in the same place.
  addSprite(*w, "Cloud", "Sprites/Test/cloud", 1000);
  eng::Object& o = w->createObject("Story");
  auto& text = o.add<eng::WorldText>();
  text.text = "MMM";
  text.size = 1.0f;
  text.color = {0, 1, 0, 1};
  std::vector<int> counts = drawAndCount(*w, assets.root() + "/story.png", {{0, 255, 0, 255}, {255, 0, 0, 255}});
  int green = counts[0], red = counts[1];
  EXPECT_GT(red, 0) << "the cloud is drawn";
  EXPECT_GT(green, 20) << "the text shows over it";
}


// --- the world's frame: even pixels at any window size, smooth scrolling ----------------

struct FrameCase {
  const char* name;
  int width, height;
};

class WorldFrameAt : public ::testing::TestWithParam<FrameCase> {};

// A 10-unit-high view (320 art pixels) on windows of every shape, the camera at positions
// off the art's pixel grid: the target is the largest whole multiple of the art that fits,
// covers the window with its margin, shows every world point where the camera says (to a
// window pixel), and moves it by the camera's true motion, not in art-pixel steps.
TEST_P(WorldFrameAt, PixelsAreEvenAndTheWorldFollowsTheCameraSmoothly) {
  const FrameCase& c = GetParam();
  const float ppu = eng::Graphics::kPixelsPerUnit;
  float halfW = 5.0f * float(c.width) / float(c.height);
  float perUnit = float(c.height) / 10;  // window pixels per world unit
  auto viewAt = [&](float x, float y) { return eng::Rect{{x, y}, {halfW, 5}}; };
  int expectedMultiple = std::max(1, c.height / 320);
  for (float x : {0.0f, 0.3f, 1.0f / 64, -7.77f, 123.456f}) {
    eng::Rect view = viewAt(x, 0.11f);
    eng::WorldFrame f = eng::planWorldFrame(view, c.width, c.height, ppu, 4096);
    ASSERT_EQ(f.multiple, expectedMultiple);
    EXPECT_EQ(f.targetWidth % f.multiple, 0);
    EXPECT_FLOAT_EQ(f.scale, ppu * float(f.multiple));
    EXPECT_FLOAT_EQ(f.topLeft.x * ppu, std::round(f.topLeft.x * ppu)) << "the target's corner is on the art's grid";
    EXPECT_LE(f.destX, 0.0f);
    EXPECT_LE(f.destY, 0.0f);
    EXPECT_GE(f.destX + f.destWidth, c.width) << "the margin covers the window's right edge";
    EXPECT_GE(f.destY + f.destHeight, c.height);
    EXPECT_GT(f.destX, -2 * perUnit / ppu - 1.5f) << "by no more than the margin";
    float artPixelOnWindow = f.destWidth / float(f.targetWidth) * float(f.multiple);
    EXPECT_NEAR(artPixelOnWindow, perUnit / ppu, 0.01f) << "every art pixel as wide as the next";
    // Off the grid, a picture is drawn at the nearest target pixel: half of one.
    float near = 0.5f * artPixelOnWindow / float(f.multiple) + 0.01f;
    for (eng::Vec2 w : {eng::Vec2{x - 3, 2}, eng::Vec2{x + 1.4f, -4.2f}}) {
      eng::Vec2 at = f.drawnAt(w);
      EXPECT_NEAR(at.x, (w.x - view.left()) * perUnit, near);
      EXPECT_NEAR(at.y, (view.top() - w.y) * perUnit, near);
    }
    // A quarter art pixel of camera motion moves a tile corner a quarter art pixel.
    eng::WorldFrame moved = eng::planWorldFrame(viewAt(x + 0.25f / ppu, 0.11f), c.width, c.height, ppu, 4096);
    eng::Vec2 tile{std::round(x) - 2, 1};
    EXPECT_NEAR(f.drawnAt(tile).x - moved.drawnAt(tile).x, 0.25f * perUnit / ppu, 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, WorldFrameAt,
                         ::testing::Values(FrameCase{"W1280x720", 1280, 720}, FrameCase{"W1200x540", 1200, 540},
                                           FrameCase{"W2400x1080", 2400, 1080}, FrameCase{"W800x600", 800, 600},
                                           FrameCase{"W1080x1080", 1080, 1080}, FrameCase{"W1280x1024", 1280, 1024},
                                           FrameCase{"W160x160", 160, 160}),
                         [](const ::testing::TestParamInfo<FrameCase>& p) { return std::string(p.param.name); });

}  // namespace
