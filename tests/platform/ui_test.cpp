// The screen UI: anchored layout on any aspect ratio, touches going to the topmost element
// that catches them, buttons bound by name in scene data (clicks, holds, cancelled
// clicks, the clickable flag), filled images, picture names and drawing order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/object.h"
#include "platform/render/graphics.h"
#include "platform/resources.h"
#include "platform/ui/touch_size.h"
#include "platform/ui/ui.h"
#include "platform/world.h"
#include "support/temp_assets.h"

namespace {

// The tests count time in frames of this length, passed to world->frame by frames().
constexpr float kFrame = 1.0f / 60;

// What handlers did, and whether they ran before the frame's onFrame (the input phase).
struct Control : eng::Component {
  std::vector<std::string> calls;
  // The frame count seen by the latest onFrame. note() compares it with the current count to tell
  // whether onFrame has already run in this frame.
  uint64_t lastFrameStep = 0;
  // Starts true and is never set back once cleared, so it also reads true when no handler ran.
  // Tests check calls beside it.
  bool ranInInputPhase = true;
  void onFrame() override { lastFrameStep = world().time.frameCount; }
  void note(std::string what) {
    calls.push_back(std::move(what));
    // Equal counts mean onFrame came first in this frame, so the handler ran too late to belong to
    // the input phase.
    if (lastFrameStep == world().time.frameCount) ranInInputPhase = false;
  }
  void Hit() { note("Hit"); }
  void Take(int n) { note("Take " + std::to_string(n)); }
  void Say(std::string s) { note("Say " + s); }
  void Down() { note("Down"); }
  void Up() { note("Up"); }
  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    // These strings are what scene data gives as "op". Take and Say need an "arg" in the data,
    // while the others accept none; a mismatch is refused when the scene loads.
    c.op("Hit", &C::Hit).op("Take", &C::Take).op("Say", &C::Say).op("Down", &C::Down).op("Up", &C::Up);
  }
};

// A PNG of that size under the asset root (pictures named in data must exist).
void writePng(const testing_support::TempAssets& assets, const std::string& resourcePath, int w, int h) {
  auto file = assets.dir / (resourcePath + ".png");
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  // With all bits set the fill is opaque white whatever the channel order of the format.
  SDL_FillRect(s, nullptr, 0xffffffff);
  ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

// The usual course of a test is to make a world, write a scene file into the temporary assets,
// load it, feed touches through ui or pointer(), run frames so they are handled, then read what
// Control recorded or what Graphics was asked to draw. Layout queries and hitTest can be asked
// directly, without a touch.
class UiTest : public ::testing::Test {
 protected:
  // A headless world with the screen UI; with Graphics, draws are recorded (and made,
  // in a window, when not headless).
  void makeWorld(int width = 1920, int height = 1080, bool withGraphics = false, bool headless = true) {
    // Replaces any earlier world, so objects, components and the ui pointer taken from that one
    // must not be used afterwards.
    world = std::make_unique<eng::World>(
        eng::WorldOptions{.assetRoot = assets.root(), .headless = headless, .screenWidth = width, .screenHeight = height},
        std::make_unique<eng::Registry>());
    // Component types have to be registered before a scene is loaded, since the data refers to
    // them by name.
    eng::registerUiComponents(world->registry());
    world->registry().add<Control>("Control");
    if (withGraphics) graphics = &world->addSystem(std::make_unique<eng::Graphics>(*world));
    ui = &world->addSystem(std::make_unique<eng::Ui>(*world));
  }
  // Needs a world made with withGraphics, because graphics is null until then. The names come back
  // in drawing order.
  std::vector<std::string> drawn() const {
    std::vector<std::string> out;
    for (auto& d : graphics->screenDraws()) out.push_back(d.what);
    return out;
  }
  // Loads a scene of a "Control" object and a canvas holding `elements`.
  void loadCanvas(const std::string& elements, const std::string& canvasExtra = "") {
    // Both arguments are pasted into the JSON as text: elements is a comma-separated list of
    // objects, and canvasExtra follows the "type" field, so it must start with a comma or be
    // empty.
    assets.write("scenes/Test.json", R"({"objects": [
      {"name": "SceneControl", "components": [{"type": "Control"}]},
      {"name": "Canvas", "components": [{"type": "Canvas")" + canvasExtra + R"(}], "children": [)" + elements +
                                             "]}]}");
    // Only a missing world is made here, with the default 1920x1080 and no Graphics. A test that
    // needs another size or recorded draws calls makeWorld first.
    if (!world) makeWorld();
    world->loadScene("Test");
  }
  // Throws on a wrong path, so the test fails with the path in its message instead of going on
  // with a null pointer.
  eng::Object& at(const std::string& path) {
    eng::Object* o = world->findPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // Works only for scenes with a Control on a root object named SceneControl. The reference lasts
  // no longer than the loaded scene.
  Control& control() { return *at("/SceneControl").get<Control>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world->frame(kFrame);
  }
  // Feeds a raw touch at a place in screen pixels, with y growing downwards. Unlike ui->click it
  // names no element, so it can land on nothing or leave a button midway.
  void pointer(eng::PointerPhase phase, eng::Vec2 p, int64_t finger = 1) { world->input.pointer({phase, p, finger}); }

  // Declared before world so that it is destroyed after it: members go in reverse order, and the
  // asset folder outlives the world that reads from it.
  testing_support::TempAssets assets;
  std::unique_ptr<eng::World> world;
  eng::Graphics* graphics = nullptr;
  eng::Ui* ui = nullptr;
};

// A 200x100 button whose handlers are given, placed by `rect` fields.
std::string button(const std::string& name, const std::string& rect, const std::string& buttonFields,
                   const std::string& imageFields = "") {
  // The three field strings are each pasted after an existing field, so they start with a comma or
  // are empty. The Image is what gives the button an area to touch. With no placement the button
  // sits in the centre: on 1920x1080 it covers x 860 to 1060 and y 490 to 590.
  return R"({"name": ")" + name + R"(", "components": [{"type": "UiRect", "size": [200, 100])" + rect +
         R"(}, {"type": "Image")" + imageFields + R"(}, {"type": "Button")" + buttonFields + "}]}";
}

// Starts with a comma, so it can be handed to button() alone or appended to kHold.
const std::string kClickHit = R"(, "onClick": [{"object": "/SceneControl", "component": "Control", "op": "Hit"}])";
// Records Down on the press and Up when the hold ends, however it ends.
const std::string kHold = R"(, "onDown": [{"object": "/SceneControl", "component": "Control", "op": "Down"}],
  "onUp": [{"object": "/SceneControl", "component": "Control", "op": "Up"}])";

// --- layout --------------------------------------------------------------------------

struct AspectCase {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  int width, height;
};

class UiLayoutTest : public UiTest, public ::testing::WithParamInterface<AspectCase> {};

// Data coordinates have y upwards, with anchor y 0 at the bottom edge, while screen rectangles
// have y downwards from the top. Corner hangs on the lower right, TopBar stretches along the top,
// and Left is stretched over the height of its parent.
TEST_P(UiLayoutTest, AnchoredElementsKeepToTheirEdgesAndScaleWithTheHeight) {
  const AspectCase& c = GetParam();
  makeWorld(c.width, c.height);
  loadCanvas(R"(
    {"name": "Corner", "components": [{"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0],
      "pivot": [1, 0], "anchoredPosition": [-20, 20], "size": [200, 100]}, {"type": "Image"}]},
    {"name": "Middle", "components": [{"type": "UiRect", "size": [100, 100]}, {"type": "Image"}]},
    {"name": "TopBar", "components": [{"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [1, 1],
      "pivot": [0.5, 1], "size": [-40, 80]}, {"type": "Image"}],
     "children": [{"name": "Left", "position": [5, 0, 0], "components": [{"type": "UiRect",
       "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "size": [50, 0]}]}]})");
  // One layout unit is height / 1080 pixels, whatever the width. At 1024x768 s is 0.711, so the
  // 200 unit wide Corner is 142.2 pixels; at 2520x1080 s is 1 and only the distance between the
  // edges grows.
  float w = static_cast<float>(c.width), h = static_cast<float>(c.height), s = h / 1080;

  eng::PixelRect corner = ui->screenRectOf(at("/Canvas/Corner"));
  // The pivot is the element's own lower right corner, so the offset [-20, 20] is the gap to the
  // right and bottom edges. At 1280x720 that gap is 13.33 pixels.
  EXPECT_NEAR(corner.x + corner.w, w - 20 * s, 0.01f);
  EXPECT_NEAR(corner.y + corner.h, h - 20 * s, 0.01f);
  EXPECT_NEAR(corner.w, 200 * s, 0.01f);
  EXPECT_NEAR(corner.h, 100 * s, 0.01f);

  eng::Vec2 middle = ui->centerOf(at("/Canvas/Middle"));
  EXPECT_NEAR(middle.x, w / 2, 0.01f);
  EXPECT_NEAR(middle.y, h / 2, 0.01f);

  eng::PixelRect bar = ui->screenRectOf(at("/Canvas/TopBar"));
  // Between spread anchors the size is added to the span: -40 makes the bar 40 units narrower than
  // the screen, and the pivot at 0.5 shares that as 20 on each side.
  EXPECT_NEAR(bar.x, 20 * s, 0.01f);
  EXPECT_NEAR(bar.x + bar.w, w - 20 * s, 0.01f);
  EXPECT_NEAR(bar.y, 0, 0.01f);
  eng::PixelRect left = ui->screenRectOf(at("/Canvas/TopBar/Left"));
  // The object's local position adds to the anchored place, so Left starts 5 units inside the bar,
  // which itself starts at 20.
  EXPECT_NEAR(left.x, (20 + 5) * s, 0.01f);
  EXPECT_NEAR(left.w, 50 * s, 0.01f);
  // A size of 0 between anchors 0 and 1 means exactly the parent's height.
  EXPECT_NEAR(left.h, bar.h, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Aspects, UiLayoutTest,
                         ::testing::Values(AspectCase{"wide16x9", 1280, 720}, AspectCase{"classic4x3", 1024, 768},
                                           AspectCase{"ultrawide21x9", 2520, 1080}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UiTest, AnExpandingCanvasKeepsTheWholeReferenceResolutionOnAnyAspect) {
  for (auto [w, h] : {std::pair{1080, 1080}, std::pair{800, 600}, std::pair{1920, 1080}, std::pair{2400, 1080}}) {
    makeWorld(w, h);
    loadCanvas(R"({"name": "Board", "components": [{"type": "UiRect", "size": [1900, 1000]}, {"type": "Image"}]})",
               R"(, "expand": true)");
    eng::PixelRect board = ui->screenRectOf(at("/Canvas/Board"));
    // The smaller of the two ratios wins, so neither direction overflows. For 1080x1080 that is
    // min(0.5625, 1), giving a board 1068.75 pixels wide; scaling by height alone would make it
    // 1900 and spill over both sides.
    float s = std::min(float(w) / 1920, float(h) / 1080);
    EXPECT_NEAR(board.w, 1900 * s, 0.01f) << w << "x" << h;
    EXPECT_GE(board.x, 0) << w << "x" << h;
    EXPECT_LE(board.x + board.w, float(w)) << w << "x" << h;
    EXPECT_GE(board.y, 0) << w << "x" << h;
    EXPECT_LE(board.y + board.h, float(h)) << w << "x" << h;
  }
}

TEST_F(UiTest, TouchPadsGrowToAFingersSizeOnADenseScreenAndNoFurther) {
  // At this height one layout unit is one pixel, so the sizes in the data can be compared directly
  // with pixels.
  makeWorld(2400, 1080);
  loadCanvas(R"({"name": "Pad", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
    "pivot": [0, 0], "anchoredPosition": [40, 40], "size": [440, 200]}, {"type": "TouchSize", "millimetres": 16}],
    "children": [{"name": "Btn", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
      "pivot": [0, 0], "size": [200, 200]}, {"type": "Image"}]}]})");
  world->frame(kFrame);
  EXPECT_NEAR(ui->screenRectOf(at("/Canvas/Pad/Btn")).h, 200, 0.01f) << "unknown density: the layout's size";

  ui->setScreenDpi(420);  // 16 mm = 264.6 px
  world->frame(kFrame);
  eng::PixelRect pad = ui->screenRectOf(at("/Canvas/Pad"));
  // The pad's height of 200 is brought to 264.6, a scale of about 1.32, which is still below the
  // cap of 324 tested further down.
  EXPECT_NEAR(pad.h, 16 / 25.4f * 420, 0.5f);
  EXPECT_NEAR(pad.x, 40, 0.01f) << "grows about its pivot, the corner";
  EXPECT_NEAR(ui->screenRectOf(at("/Canvas/Pad/Btn")).h, pad.h, 0.01f) << "its buttons grow with it";

  ui->setScreenDpi(96);  // a monitor: 16 mm is less than the layout gives
  world->frame(kFrame);
  // 16 mm at 96 dpi is about 60 pixels. The pad goes back to 200 rather than shrinking, and
  // nothing of the earlier growth remains.
  EXPECT_NEAR(ui->screenRectOf(at("/Canvas/Pad")).h, 200, 0.01f);

  ui->setScreenDpi(2000);  // no pad takes more than its share of the screen
  world->frame(kFrame);
  // 16 mm at 2000 dpi would be about 1260 pixels; the limit is three tenths of the screen height,
  // here 324.
  EXPECT_NEAR(ui->screenRectOf(at("/Canvas/Pad")).h, 0.3f * 1080, 0.5f);
}

TEST_F(UiTest, LocalScaleScalesAnElementAndItsChildrenAboutItsPivot) {
  loadCanvas(R"({"name": "Panel", "scale": [2, 2, 1], "components": [{"type": "UiRect", "size": [100, 100]}],
    "children": [{"name": "Inner", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
      "pivot": [0, 0], "size": [10, 10]}]}]})");
  eng::PixelRect panel = ui->screenRectOf(at("/Canvas/Panel"));
  EXPECT_NEAR(panel.w, 200, 0.01f);
  // The default pivot is the middle, so the doubled panel stays centred and covers x 860 to 1060.
  EXPECT_NEAR(panel.x + panel.w / 2, 960, 0.01f);
  eng::PixelRect inner = ui->screenRectOf(at("/Canvas/Panel/Inner"));
  // Inner sits in the panel's lower left corner, which the scale has moved from 910 to 860. Its
  // own width doubles from 10 to 20.
  EXPECT_NEAR(inner.x, 960 - 100, 0.01f);
  EXPECT_NEAR(inner.w, 20, 0.01f);
}

TEST_F(UiTest, AnAnimatedImageMovesWithItsChildrenAndIsHitWhereItIsDrawn) {
  loadCanvas(R"({"name": "Icon", "components": [{"type": "UiRect", "size": [100, 100]}, {"type": "Image"}],
    "children": [{"name": "Badge", "components": [{"type": "UiRect", "size": [10, 10]}]}]})");
  eng::Object& icon = at("/Canvas/Icon");
  eng::AnimatedTarget* target = icon.get<eng::AnimatedTarget>();
  // The lookup is by base class. The offsets below must act on the very Image that is drawn and
  // touched, not on some other target.
  ASSERT_EQ(target, icon.get<eng::Image>()) << "an Animator finds the image as its target";
  target->setAnimatedOffset({200, 100});
  target->setAnimatedScale({2, 2});
  eng::PixelRect r = ui->screenRectOf(icon);
  EXPECT_NEAR(r.x + r.w / 2, 960 + 200, 0.01f);
  // The animated offset has y upwards, so +100 moves the image up and its screen y becomes
  // smaller.
  EXPECT_NEAR(r.y + r.h / 2, 540 - 100, 0.01f);
  EXPECT_NEAR(r.w, 200, 0.01f);
  EXPECT_NEAR(ui->screenRectOf(at("/Canvas/Icon/Badge")).w, 20, 0.01f);
  // The image now covers x 1060 to 1260. The point at 1250 lies inside only because of the doubled
  // scale, as the unscaled half width is 50. The old centre at 960 must no longer hit it.
  EXPECT_EQ(ui->hitTest({960 + 200 + 90, 540 - 100}), &icon);
  EXPECT_EQ(ui->hitTest({960, 540}), nullptr);
}

// The laid-out elements are kept between frames; every change that moves, shows or hides
// an element must still reach the touches at once.
struct LayoutChange {
  const char* name;
  // Runs after the layout has been kept for two frames, and gets the world as well for changes
  // made through other objects.
  std::function<void(eng::World&, eng::Object& panel)> change;
  eng::Vec2 nowHitAt;  // where the panel (200x100 at the centre) is hit after the change
  // When false, the panel must not be what is hit at nowHitAt, either because it is gone or
  // because something lies over it.
  bool hit = true;
};

class UiLayoutChangeTest : public UiTest, public ::testing::WithParamInterface<LayoutChange> {};

TEST_P(UiLayoutChangeTest, AChangeAfterTheLayoutWasKeptReachesTheNextTouch) {
  // Spare waits inactive, 500 to the right of the centre, for the cases that cover the panel or
  // give it a new parent.
  loadCanvas(button("Panel", "", kClickHit) + R"(, {"name": "Spare", "active": false,
    "components": [{"type": "UiRect", "size": [50, 50], "anchoredPosition": [500, 0]}, {"type": "Image"}]})");
  frames(2);
  eng::Object& panel = at("/Canvas/Panel");
  ASSERT_EQ(ui->hitTest({960, 540}), &panel);
  GetParam().change(*world, panel);
  // No frame runs between the change and this query, so a stale layout would show here. The check
  // after the frame makes sure that the ordinary update does not bring the old one back.
  EXPECT_EQ(ui->hitTest(GetParam().nowHitAt) == &panel, GetParam().hit);
  frames(1);
  EXPECT_EQ(ui->hitTest(GetParam().nowHitAt) == &panel, GetParam().hit) << "and after a frame";
}

// Where the panel can still be hit, the point lies outside its first area of x 860 to 1060, y 490
// to 590, so an old layout cannot pass. Resized, for example, spans x 510 to 1410 and is tested at
// 1360.
INSTANTIATE_TEST_SUITE_P(
    Changes, UiLayoutChangeTest,
    ::testing::Values(
        LayoutChange{"Moved", [](eng::World&, eng::Object& p) { p.setLocalPosition({300, 0, 0}); }, {960 + 300, 540}},
        LayoutChange{"Anchored", [](eng::World&, eng::Object& p) { p.get<eng::UiRect>()->anchoredPosition = {0, 200}; },
                     {960, 540 - 200}},
        LayoutChange{"Resized", [](eng::World&, eng::Object& p) { p.get<eng::UiRect>()->sizeDelta = {900, 100}; },
                     {960 + 400, 540}},
        LayoutChange{"Animated", [](eng::World&, eng::Object& p) { p.get<eng::Image>()->setAnimatedOffset({-300, 0}); },
                     {960 - 300, 540}},
        LayoutChange{"Hidden", [](eng::World&, eng::Object& p) { p.setActive(false); }, {960, 540}, false},
        LayoutChange{"ImageOff", [](eng::World&, eng::Object& p) { p.get<eng::Image>()->setEnabled(false); },
                     {960, 540}, false},
        LayoutChange{"Covered",
                     [](eng::World& w, eng::Object&) {
                       eng::Object* spare = w.findPath("/Canvas/Spare");
                       // Spare is the later sibling and so lies on top. At 50x50 in the centre it
                       // covers x 935 to 985, enough to take the touch at 960.
                       spare->get<eng::UiRect>()->anchoredPosition = {0, 0};
                       spare->get<eng::Image>()->catchesTouches = true;
                       spare->setActive(true);
                     },
                     {960, 540}, false},
        LayoutChange{"Reparented",
                     [](eng::World& w, eng::Object& p) {
                       // The panel keeps its placement relative to its parent, so it ends up
                       // centred on Spare at 960 + 500. Spare must also be active, or the panel
                       // would be hidden with it.
                       p.setParent(w.findPath("/Canvas/Spare"), false);
                       w.findPath("/Canvas/Spare")->setActive(true);
                     },
                     {960 + 500, 540}}),
    [](const auto& c) { return std::string(c.param.name); });

// --- hit testing and clicks ----------------------------------------------------------

TEST_F(UiTest, ClickHandlerFromSceneDataRunsInTheInputPhaseWithItsArgument) {
  loadCanvas(button("Btn", "", R"(, "onClick": [
    {"object": "/SceneControl", "component": "Control", "op": "Take", "arg": 7},
    {"object": "/SceneControl", "component": "Control", "op": "Say", "arg": "hello"}])"));
  ui->click(at("/Canvas/Btn"));
  frames(1);
  EXPECT_TRUE(control().calls.empty()) << "the click ends with the release in the next frame";
  frames(1);
  EXPECT_EQ(control().calls, (std::vector<std::string>{"Take 7", "Say hello"}));
  EXPECT_TRUE(control().ranInInputPhase);
  // Further frames without a touch must not run the handlers again.
  frames(2);
  EXPECT_EQ(control().calls.size(), 2u);
}

TEST_F(UiTest, TouchesGoToTheTopmostElementThatCatchesThem) {
  struct Case {
    const char* cover;
    bool reachesButton;
  };
  // A fully transparent Image still catches touches, as a fader needs while it is invisible. An
  // Image with the flag off and a Label both let them through.
  const Case cases[] = {
      {R"({"name": "Fader", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
          "size": [0, 0]}, {"type": "Image", "color": [0, 0, 0, 0]}]})", false},
      {R"({"name": "Fader", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
          "size": [0, 0]}, {"type": "Image", "catchesTouches": false}]})", true},
      {R"({"name": "Caption", "components": [{"type": "UiRect", "size": [400, 400]}, {"type": "Label",
          "text": "over the button"}]})", true},
  };
  for (const Case& c : cases) {
    // Makes loadCanvas build a new world, so every case starts with an empty list of calls.
    world.reset();
    loadCanvas(button("Btn", "", kClickHit) + "," + c.cover);
    // The click is a touch at the button's centre and goes to whatever is topmost there; naming
    // the button does not get it past a cover.
    ui->click(at("/Canvas/Btn"));
    frames(2);
    EXPECT_EQ(control().calls.size(), c.reachesButton ? 1u : 0u) << c.cover;
  }
}

TEST_F(UiTest, AHigherCanvasCoversALowerOneAndATouchOnNothingReachesNothing) {
  // Top comes first in the file, so only its sortOrder can put it above Bottom. Cover spans x 810
  // to 1110 and hides Btn, while Free, at 1460 to 1660, stays clear of it.
  assets.write("scenes/Test.json", R"({"objects": [
    {"name": "SceneControl", "components": [{"type": "Control"}]},
    {"name": "Top", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
      {"name": "Cover", "components": [{"type": "UiRect", "size": [300, 300]}, {"type": "Image"}]}]},
    {"name": "Bottom", "components": [{"type": "Canvas"}], "children": [)" +
                                       button("Btn", "", kClickHit) + "," +
                                       button("Free", R"(, "anchoredPosition": [600, 0])", kClickHit) + "]}]}");
  makeWorld();
  world->loadScene("Test");
  EXPECT_EQ(ui->hitTest(ui->centerOf(at("/Bottom/Btn"))), &at("/Top/Cover"));
  ui->click(at("/Bottom/Btn"));
  frames(2);
  EXPECT_TRUE(control().calls.empty());
  // A touch on empty screen must run no handler, and must leave nothing behind that stops the
  // click on Free below.
  pointer(eng::PointerPhase::Down, {5, 5});
  frames(1);
  pointer(eng::PointerPhase::Up, {5, 5});
  frames(1);
  EXPECT_EQ(ui->hitTest({5, 5}), nullptr);
  ui->click(at("/Bottom/Free"));
  frames(2);
  EXPECT_EQ(control().calls, (std::vector<std::string>{"Hit"}));
}

TEST_F(UiTest, HoldButtonReportsPressAndReleaseAndIsHeldBetween) {
  loadCanvas(button("Walk", "", kHold + kClickHit));
  eng::Object& walk = at("/Canvas/Walk");
  auto& b = *walk.get<eng::Button>();
  ui->press(walk);
  frames(1);
  EXPECT_TRUE(b.isHeld());
  EXPECT_EQ(control().calls, (std::vector<std::string>{"Down"}));
  frames(10);
  EXPECT_TRUE(b.isHeld());
  ui->release(walk);
  frames(1);
  EXPECT_FALSE(b.isHeld());
  // A single Down after all those frames shows that holding does not repeat it. On release Up
  // comes before the click.
  EXPECT_EQ(control().calls, (std::vector<std::string>{"Down", "Up", "Hit"}));
  EXPECT_TRUE(control().ranInInputPhase);
}

TEST_F(UiTest, ReleasingOutsideCancelsTheClickButEndsTheHold) {
  loadCanvas(button("Btn", "", kHold + kClickHit));
  auto& b = *at("/Canvas/Btn").get<eng::Button>();
  pointer(eng::PointerPhase::Down, ui->centerOf(at("/Canvas/Btn")));
  frames(1);
  // The move and the release are handled in the same frame. (10, 10) is far outside the button, so
  // Up runs but Hit does not.
  pointer(eng::PointerPhase::Move, {10, 10});
  pointer(eng::PointerPhase::Up, {10, 10});
  frames(1);
  EXPECT_FALSE(b.isHeld());
  EXPECT_EQ(control().calls, (std::vector<std::string>{"Down", "Up"}));
}

TEST_F(UiTest, AButtonThatIsNotInteractableIgnoresPressesAndBlocksWhatIsBeneath) {
  // Btn is the later sibling at the same place, so it lies over Under. Both would record a Hit, so
  // an empty list shows that neither of them reacted.
  loadCanvas(button("Under", "", kClickHit) + "," + button("Btn", "", kHold + kClickHit));
  eng::Object& btn = at("/Canvas/Btn");
  btn.get<eng::Button>()->interactable = false;
  ui->click(btn);
  frames(2);
  EXPECT_TRUE(control().calls.empty());
  EXPECT_EQ(btn.get<eng::Button>()->tint(), btn.get<eng::Button>()->disabledColor);
  btn.get<eng::Button>()->interactable = true;
  ui->click(btn);
  frames(2);
  EXPECT_EQ(control().calls, (std::vector<std::string>{"Down", "Up", "Hit"}));
}

TEST_F(UiTest, HidingAHeldButtonEndsTheHoldAndAGamepadHidesMarkedButtons) {
  loadCanvas(button("Walk", "", kHold + R"(, "hideWithGamepad": true)") + "," +
             button("Pause", R"(, "anchoredPosition": [500, 0])", kClickHit));
  eng::Object& walk = at("/Canvas/Walk");
  ui->press(walk);
  frames(1);
  walk.setActive(false);
  frames(1);
  // Up arrives although the finger was never lifted, so game code that started something on Down
  // always gets to stop it here.
  EXPECT_EQ(control().calls, (std::vector<std::string>{"Down", "Up"}));
  EXPECT_FALSE(walk.get<eng::Button>()->isHeld());
  // The hold has already ended, so this late release must not report a second Up. The count of 4
  // below, Down and Up twice, would show it.
  ui->release(walk);
  frames(1);

  walk.setActive(true);
  ui->press(walk);
  frames(1);
  world->input.gamepadInUse = true;
  frames(1);
  EXPECT_EQ(control().calls.size(), 4u) << "the gamepad ends the hold";
  EXPECT_EQ(ui->hitTest(ui->centerOf(walk)), nullptr);
  // Pause lacks hideWithGamepad, so it can still be touched.
  EXPECT_EQ(ui->hitTest(ui->centerOf(at("/Canvas/Pause"))), &at("/Canvas/Pause"));
}

TEST_F(UiTest, CodeHandlersRunAfterDataHandlers) {
  loadCanvas(button("Btn", "", kClickHit));
  // The lambda below captures this reference, which is valid as long as the scene's Control
  // exists.
  std::vector<std::string>& calls = control().calls;
  at("/Canvas/Btn").get<eng::Button>()->addOnClick([&calls] { calls.push_back("code"); });
  ui->click(at("/Canvas/Btn"));
  frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"Hit", "code"}));
}

TEST_F(UiTest, HandlerPathsInATemplateAreRelativeToItsRoot) {
  // The path "Logic" has no leading slash and is looked up from Panel, the template's root, not
  // from the Ok button that holds the handler.
  assets.write("Prefabs/UI/Panel.json", R"({"name": "Panel", "components": [{"type": "UiRect"}], "children": [
    {"name": "Logic", "components": [{"type": "Control"}]},)" +
                                            button("Ok", "", R"(, "onClick": [{"object": "Logic", "component": "Control",
      "op": "Say", "arg": "ok"}])") + "]}");
  loadCanvas(R"({"template": "Prefabs/UI/Panel"})");
  ui->click(at("/Canvas/Panel/Ok"));
  frames(2);
  EXPECT_EQ(at("/Canvas/Panel/Logic").get<Control>()->calls, (std::vector<std::string>{"Say ok"}));
}

TEST_F(UiTest, BadHandlersAreDataErrorsAtLoad) {
  // In order: no such object, a component the object lacks, an unknown op, a missing argument, an
  // argument the op does not take, an unknown field, and an existing object without a Control.
  const char* bad[] = {
      R"({"object": "/Nobody", "component": "Control", "op": "Hit"})",
      R"({"object": "/SceneControl", "component": "Image", "op": "Hit"})",
      R"({"object": "/SceneControl", "component": "Control", "op": "Missing"})",
      R"({"object": "/SceneControl", "component": "Control", "op": "Take"})",
      R"({"object": "/SceneControl", "component": "Control", "op": "Hit", "arg": 1})",
      R"({"object": "/SceneControl", "component": "Control", "op": "Hit", "extra": 1})",
      R"({"object": "/Canvas", "component": "Control", "op": "Hit"})",
  };
  for (const char* handler : bad) {
    world.reset();
    // The error must come from loading itself, before any click, so that a bad binding cannot wait
    // unnoticed until somebody presses the button.
    EXPECT_THROW(loadCanvas(button("Btn", "", std::string(R"(, "onClick": [)") + handler + "]")), eng::DataError)
        << handler;
  }
}

// --- images and drawing --------------------------------------------------------------

TEST_F(UiTest, AFilledImageDrawsItsFillAmountKeptBetweenZeroAndOne) {
  makeWorld(1920, 1080, true);
  writePng(assets, "Sprites/UI/potion", 16, 16);
  // Plain sets a fillAmount but no fillMethod, so its 0.5 must have no effect on the drawing.
  loadCanvas(R"({"name": "Item", "components": [{"type": "Image", "picture": "Sprites/UI/potion",
      "fillMethod": "Vertical", "fillAmount": 0.25}]},
    {"name": "Plain", "components": [{"type": "Image", "picture": "Sprites/UI/potion", "fillAmount": 0.5}]})");
  eng::Image& item = *at("/Canvas/Item").get<eng::Image>();
  struct Case {
    float set;
    float drawn;
  };
  for (Case c : {Case{0.25f, 0.25f}, Case{1.5f, 1}, Case{-0.2f, 0}}) {
    item.setFillAmount(c.set);
    EXPECT_EQ(item.fillAmount(), c.drawn);
    frames(1);
    ASSERT_EQ(graphics->screenDraws().size(), 2u);
    // Draws follow sibling order: 0 is Item and 1 is Plain.
    EXPECT_EQ(graphics->screenDraws()[0].fillAmount, c.drawn);
    EXPECT_EQ(graphics->screenDraws()[1].fillAmount, 1) << "an image that is not filled shows all of it";
  }
  // The loop ends with -0.2 stored as 0, so adding 0.5 gives 0.5. Had the raw value been kept, the
  // result would be 0.3.
  item.setFillAmount(item.fillAmount() + 0.5f);
  EXPECT_EQ(item.fillAmount(), 0.5f);
}

TEST_F(UiTest, PictureNameIsTheFileNameOfThePicture) {
  writePng(assets, "Sprites/UI/music", 8, 8);
  writePng(assets, "Sprites/UI/no-music", 8, 8);
  loadCanvas(R"({"name": "Music", "components": [{"type": "Image", "picture": "Sprites/UI/music"}]})");
  eng::Image& image = *at("/Canvas/Music").get<eng::Image>();
  EXPECT_EQ(image.pictureName(), "music");
  image.setPicture("Sprites/UI/no-music");
  EXPECT_EQ(image.pictureName(), "no-music");
  // A failed change leaves the former picture in place.
  EXPECT_THROW(image.setPicture("Sprites/UI/missing"), eng::DataError);
  EXPECT_EQ(image.pictureName(), "no-music");
}

TEST_F(UiTest, DrawsCanvasesBySortOrderThenSiblingsInOrderWithThePressedTint) {
  makeWorld(1920, 1080, true);
  for (const char* p : {"Sprites/front", "Sprites/a", "Sprites/a1", "Sprites/b", "Sprites/hidden"}) writePng(assets, p, 4, 4);
  // Front is listed first but drawn last because of its sortOrder. Its image lets touches through,
  // so that it cannot take the press meant for B.
  assets.write("scenes/Test.json", R"({"objects": [
    {"name": "SceneControl", "components": [{"type": "Control"}]},
    {"name": "Front", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
      {"name": "F", "components": [{"type": "Image", "picture": "Sprites/front", "catchesTouches": false}]}]},
    {"name": "Back", "components": [{"type": "Canvas"}], "children": [
      {"name": "A", "components": [{"type": "Image", "picture": "Sprites/a"}], "children": [
        {"name": "A1", "components": [{"type": "Image", "picture": "Sprites/a1"}]}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Image", "picture": "Sprites/hidden"}]},
      )" + button("B", "", kHold, R"(, "picture": "Sprites/b")") + "]}]}");
  world->loadScene("Test");
  ui->press(at("/Back/B"));
  frames(1);
  // A parent is drawn before its children and these before the next sibling; the inactive Hidden
  // is left out. This puts B at index 2 for the tint check.
  EXPECT_EQ(drawn(), (std::vector<std::string>{"Sprites/a", "Sprites/a1", "Sprites/b", "Sprites/front"}));
  EXPECT_EQ(graphics->screenDraws()[2].tint, at("/Back/B").get<eng::Button>()->pressedColor);
}

TEST_F(UiTest, PreserveAspectFitsThePictureInsideItsRectangle) {
  makeWorld(1920, 1080, true);
  writePng(assets, "Sprites/wide", 64, 32);
  loadCanvas(R"({"name": "Icon", "components": [{"type": "UiRect", "size": [100, 100]},
    {"type": "Image", "picture": "Sprites/wide", "preserveAspect": true}]})");
  frames(1);
  ASSERT_EQ(graphics->screenDraws().size(), 1u);
  eng::PixelRect r = graphics->screenDraws()[0].rect;
  // The picture is 2:1, so the width of 100 is the limit and the height becomes 50. It is centred
  // in the square, with its top at 515.
  EXPECT_NEAR(r.w, 100, 1e-3f);
  EXPECT_NEAR(r.h, 50, 1e-3f);
  EXPECT_NEAR(r.y, 540 - 25, 1e-3f);
}

// Text textures need a renderer: a window on SDL's dummy video driver, and the fonts.
TEST_F(UiTest, ALabelRebuildsItsTextureOnlyWhenItsTextChanges) {
  const std::filesystem::path fonts = "/usr/share/fonts/truetype/dejavu";
  if (!std::filesystem::exists(fonts / "DejaVuSans.ttf")) GTEST_SKIP() << "no DejaVu fonts on this machine";
  std::filesystem::create_directories(assets.dir / "Fonts");
  for (const char* f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) std::filesystem::copy_file(fonts / f, assets.dir / "Fonts" / f);
  // The last argument 0 keeps a driver already chosen in the environment. This has to come before
  // makeWorld, which opens the window.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  makeWorld(640, 360, true, false);
  loadCanvas(R"({"name": "Coins", "components": [{"type": "UiRect", "size": [300, 80]},
    {"type": "Label", "text": "12", "fontSize": 40}]})");
  eng::Label& label = *at("/Canvas/Coins").get<eng::Label>();
  frames(3);
  EXPECT_EQ(label.texture().builds(), 1);
  for (int i = 0; i < 3; ++i) {
    label.text = "12";
    // Changes only the alpha, through 0.5, 0.6 and 0.7, while the text is assigned again with an
    // equal value. Neither may cause a rebuild.
    label.color.a = 0.5f + 0.1f * static_cast<float>(i);
    frames(1);
  }
  EXPECT_EQ(label.texture().builds(), 1) << "the same text (in another colour) keeps its texture";
  label.text = "12.5";
  frames(2);
  // Two frames passed since the change, but only the first of them needed a new texture.
  EXPECT_EQ(label.texture().builds(), 2);
}

}  // namespace
