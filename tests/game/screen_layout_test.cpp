// Every screen at every shape: the menu, the level selection, a level's counters and
// controls, the market, the exit dialog, the progress warning, the pause and the word of a
// completed level, laid out
// headless at square, 5:4, 4:3, 16:9 and 20:9 sizes, on a screen of unknown density
// and on a dense phone screen (where the touch pads grow). Each button, label (as far as
// its text is drawn) and icon stays whole on the screen, and no two of them overlap
// unless one holds the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "level_test_support.h"
#include "menu_test_support.h"
#include "platform/object.h"
#include "platform/render/graphics.h"
#include "platform/ui/ui.h"
#include "shared/persistent_data.h"
#include "shared/variables.h"

namespace {

using level_test::LevelWorld;

struct ScreenSize {
  int width, height;
};
constexpr ScreenSize kSizes[] = {{1080, 1080}, {1280, 1024}, {800, 600}, {960, 540}, {1920, 1080}, {2400, 1080}};
constexpr float kPhoneDpi = 420;  // a 6.5" 1080x2400 phone

struct Panel {
  const char* name;
  const char* scene;
  // Objects whose screen subtrees are checked together (what the player sees on top).
  std::vector<const char*> roots;
  // Brings the panel up once the scene runs.
  std::function<void(LevelWorld&)> open;
  // Labels whose text must stand on one line inside their own rectangle (titles, whose
  // second line would fall onto what is under them).
  std::vector<const char*> oneLine = {};
};

void toLevelControls(LevelWorld& g) {
  ASSERT_TRUE(g.driver.runUntil([] { return Variables::Player::ControlsEnabled; }, 10)) << "the walk-in ends";
}

void clickAndSettle(LevelWorld& g, const char* button) {
  g.driver.click(button);
  g.driver.stepSeconds(0.3f);
}

const std::vector<Panel>& panels() {
  static const std::vector<Panel> all = {
      {"Menu", "Menu", {"MenuScreen"}, [](LevelWorld& g) { g.driver.stepSeconds(0.2f); }},
      {"LevelSelection", "Levels", {"LevelsScreen"}, [](LevelWorld& g) { g.driver.stepSeconds(0.2f); }},
      {"LevelHud", "Level1", {"LevelScreen"},
       [](LevelWorld& g) {
         toLevelControls(g);
         // The arrow of a completed level shares the screen with everything else.
         g.world.findPath("LevelScreen/Controls/Buttons/ArrowRight")->setActive(true);
         g.driver.step();
       }},
      {"Market", "Level1", {"Market"}, [](LevelWorld& g) { toLevelControls(g), clickAndSettle(g, "BtnBuy"); }},
      {"ExitDialog", "Level1", {"ExitScreen"}, [](LevelWorld& g) { toLevelControls(g), clickAndSettle(g, "BtnExit"); }},
      {"ProgressWarning", "Level1", {"ProgressWarning"},
       [](LevelWorld& g) { toLevelControls(g), clickAndSettle(g, "BtnStartOver"); }},
      {"Pause", "Level1", {"LevelScreen"}, [](LevelWorld& g) { toLevelControls(g), clickAndSettle(g, "BtnPause"); }},
      {"LevelComplete", "Level1", {"LevelScreen"},
       [](LevelWorld& g) {
         toLevelControls(g);
         Variables::Levels::CurrentLevel = 40;  // the widest title, "Level 40 complete"
         Variables::Levels::IsLevelComplete = true;  // as on the walk-out, the counters still shown
         g.driver.step();
       },
       {"LevelScreen/Banners/Complete/Title", "LevelScreen/Banners/Complete/Coins"}},
  };
  return all;
}

struct Case {
  size_t panel;
  ScreenSize size;
  float dpi;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << panels()[c.panel].name << " at " << c.size.width << "x" << c.size.height << ", " << c.dpi << " dpi";
}

// What a player can see and touch, in window pixels.
struct Piece {
  const eng::Object* object;
  eng::PixelRect rect;
};

bool isAncestor(const eng::Object& a, const eng::Object& b) {
  for (const eng::Object* p = b.parent(); p; p = p->parent())
    if (p == &a) return true;
  return false;
}

bool intersects(const eng::PixelRect& a, const eng::PixelRect& b) {
  constexpr float kTouching = 0.5f;  // shared edges are not overlaps
  return a.x + a.w - kTouching > b.x && b.x + b.w - kTouching > a.x && a.y + a.h - kTouching > b.y &&
         b.y + b.h - kTouching > a.y;
}

std::string describe(const eng::PixelRect& r) {
  std::ostringstream s;
  s << "(" << r.x << ", " << r.y << ") " << r.w << "x" << r.h;
  return s.str();
}

// The box a label's text takes inside its rectangle, as it is drawn.
eng::PixelRect textBox(eng::Graphics& graphics, const eng::Label& label, eng::PixelRect rect, float scale) {
  eng::TextStyle style = label.styleFor(scale, rect.w);
  eng::Vec2 size = graphics.measureText(label.text, style);
  float x = rect.x, y = rect.y;
  if (style.align == eng::TextAlign::Center) x += (rect.w - size.x) / 2;
  if (style.align == eng::TextAlign::Right) x += rect.w - size.x;
  if (style.verticalAlign == eng::TextVerticalAlign::Middle) y += (rect.h - size.y) / 2;
  if (style.verticalAlign == eng::TextVerticalAlign::Bottom) y += rect.h - size.y;
  return {x, y, size.x, size.y};
}

// An icon: a picture of a fixed size with nothing inside it (panels, tiles and backdrops
// hold other pieces and are checked through them).
bool isIcon(const eng::Object& o) {
  const eng::Image* image = o.get<eng::Image>();
  const eng::UiRect* rect = o.get<eng::UiRect>();
  return image && image->running() && !image->picturePath().empty() && o.children().empty() && rect &&
         rect->anchorMin == rect->anchorMax;
}

void collect(LevelWorld& g, const eng::Object& o, std::vector<Piece>& out) {
  if (!o.activeInHierarchy()) return;
  eng::Ui& ui = *g.world.system<eng::Ui>();
  eng::Graphics& graphics = *g.world.system<eng::Graphics>();
  eng::Vec2 window = ui.windowSize();
  const eng::Button* button = o.get<eng::Button>();
  const eng::Label* label = o.get<eng::Label>();
  eng::PixelRect rect = ui.screenRectOf(o);
  bool backdrop = rect.w * rect.h >= 0.9f * window.x * window.y;
  if (button && button->running() && !backdrop && !(g.world.input.gamepadInUse && button->hideWithGamepad)) {
    out.push_back({&o, rect});
  } else if (label && label->running() && !label->text.empty()) {
    const eng::Canvas& canvas = *eng::canvasOf(o);
    eng::UiPlacement at = eng::placeOnCanvas(canvas.object(), canvas.boxFor(window), o);
    float scale = canvas.scaleFor(window) * std::fabs(at.toCanvas.scale.y);
    out.push_back({&o, textBox(graphics, *label, rect, scale)});
  } else if (isIcon(o)) {
    out.push_back({&o, rect});
  }
  for (auto& child : o.children()) collect(g, *child, out);
}

// The label's text, unbroken, is as wide as its rectangle at most.
void expectOnOneLine(LevelWorld& g, const eng::Object& o) {
  const eng::Label* label = o.get<eng::Label>();
  ASSERT_NE(label, nullptr) << o.path();
  ASSERT_TRUE(label->running() && !label->text.empty()) << o.path() << " shows no text";
  eng::Ui& ui = *g.world.system<eng::Ui>();
  eng::Vec2 window = ui.windowSize();
  eng::PixelRect rect = ui.screenRectOf(o);
  const eng::Canvas& canvas = *eng::canvasOf(o);
  eng::UiPlacement at = eng::placeOnCanvas(canvas.object(), canvas.boxFor(window), o);
  eng::TextStyle style = label->styleFor(canvas.scaleFor(window) * std::fabs(at.toCanvas.scale.y), 0);
  eng::Vec2 size = g.world.system<eng::Graphics>()->measureText(label->text, style);
  EXPECT_LE(size.x, rect.w + 0.5f) << o.path() << " \"" << label->text << "\" is " << size.x
                                   << " wide on one line, its rectangle " << rect.w;
  EXPECT_LE(size.y, rect.h + 0.5f) << o.path() << " \"" << label->text << "\" is " << size.y
                                   << " high, its rectangle " << rect.h;
}

class ScreenLayoutTest : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenLayoutTest, EveryPieceStaysOnTheScreenAndNoTwoOverlap) {
  const Case& c = GetParam();
  const Panel& panel = panels()[c.panel];
  LevelWorld g(c.size.width, c.size.height);
  // Pages on both sides in the level selection, the start-over button in levels.
  savePersistentData(g.saveFile(), menu_test::levelsUpTo(12));
  g.world.system<eng::Ui>()->setScreenDpi(c.dpi);
  g.world.loadScene(panel.scene);
  g.driver.step();
  panel.open(g);
  if (HasFatalFailure()) return;

  std::vector<Piece> pieces;
  for (const char* root : panel.roots) {
    const eng::Object* o = g.world.find(root);
    ASSERT_NE(o, nullptr) << root;
    collect(g, *o, pieces);
  }
  ASSERT_GE(pieces.size(), 2u);
  eng::Vec2 window = g.world.system<eng::Ui>()->windowSize();
  constexpr float kSlack = 0.5f;
  for (const Piece& p : pieces)
    EXPECT_TRUE(p.rect.x >= -kSlack && p.rect.y >= -kSlack && p.rect.x + p.rect.w <= window.x + kSlack &&
                p.rect.y + p.rect.h <= window.y + kSlack)
        << p.object->path() << " at " << describe(p.rect) << " leaves the screen";
  for (size_t i = 0; i < pieces.size(); ++i)
    for (size_t j = i + 1; j < pieces.size(); ++j) {
      const Piece &a = pieces[i], &b = pieces[j];
      if (isAncestor(*a.object, *b.object) || isAncestor(*b.object, *a.object)) continue;
      EXPECT_FALSE(intersects(a.rect, b.rect)) << a.object->path() << " at " << describe(a.rect) << " overlaps "
                                               << b.object->path() << " at " << describe(b.rect);
    }
  for (const char* path : panel.oneLine) {
    const eng::Object* o = g.world.findPath(path);
    ASSERT_NE(o, nullptr) << path;
    expectOnOneLine(g, *o);
  }
}

std::vector<Case> cases() {
  std::vector<Case> out;
  for (size_t p = 0; p < panels().size(); ++p)
    for (ScreenSize s : kSizes) {
      out.push_back({p, s, 0});
      std::string name = panels()[p].name;
      if (name == "LevelHud" || name == "Pause") out.push_back({p, s, kPhoneDpi});
    }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           const Case& c = param.param;
                           return std::string(panels()[c.panel].name) + "_" + std::to_string(c.size.width) + "x" +
                                  std::to_string(c.size.height) + (c.dpi > 0 ? "_Phone" : "");
                         });

}  // namespace
