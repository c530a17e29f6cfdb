// Drawing: the window and its renderer, the picture cache, and the frame's pictures.
//
// Each frame (World hook `draw`), when a window is open:
//   1. the world is drawn by the main camera into a target at a whole multiple of the art's
//      own resolution (kPixelsPerUnit per world unit: a camera of orthographic size 5 sees
//      10 units = 320 art pixels high, its width following the window's aspect ratio), one
//      art pixel of margin around the view, sprites in drawing order (sortingOrder, then
//      the order in which they were first shown); see world_frame.h;
//   2. that target is scaled smoothly to the window, shifted by the camera's remainder
//      below one art pixel, so the world scrolls smoothly with pixels of even size;
//   3. world texts are drawn on top, at window resolution.
// Subsystems installed after Graphics (the screen UI) then draw in their own `draw` hook
// with drawPicture / drawText in window pixels. All of it goes into the frame's draw list
// (draw_list.h), which Graphics draws and presents in its `endFrame` hook, unless it is the
// frame the window shows already. Install Graphics before anything that draws on top of
// the world.
//
// Headless (world.headless()): no window; pictures still load their sizes, cameras use the
// fixed screen size of WorldOptions, and every draw call keeps its state but draws nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/render/draw_list.h"
#include "platform/render/picture.h"
#include "platform/render/text.h"
#include "platform/world.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;
struct SDL_Rect;

namespace eng {

class Camera;
class Graphics;
class ScaledCopies;
class Sprite;
class WorldText;

// A part of the world that draws itself among the sprites instead of being one picture (a
// tile layer draws many pieces of one picture). It joins Graphics while running, as a
// sprite does, and takes its place in the same drawing order: sorting order, then the
// order first shown (Graphics::nextDrawOrder).
class WorldDrawable {
 public:
  virtual ~WorldDrawable() = default;
  virtual int drawingSortingOrder() const = 0;
  virtual uint64_t drawingFirstShown() const = 0;
  // Draws into the world's target through `g` (Graphics::copyPart): `scale` pixels per
  // world unit, `viewTopLeft` the world point at the target's top-left corner, `limit` the
  // target's size in pixels.
  virtual void drawInWorld(Graphics& g, float scale, Vec2 viewTopLeft, Vec2 limit) const = 0;
};

struct PixelSize {
  int width = 0;
  int height = 0;
  constexpr bool operator==(const PixelSize&) const = default;
};

// A rectangle in window pixels, origin at the top left, y down.
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

// How a filled picture is cut: Horizontal shows the left `fillAmount` of it (the right
// with fromEnd), Vertical the bottom part (the top with fromEnd), Radial360 a pie slice
// starting at twelve o'clock, clockwise (counter-clockwise with fromEnd).
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

struct PictureDraw {
  Color tint;             // multiplies the picture's colours; alpha is the opacity
  float fillAmount = 1;   // 0..1
  FillMethod fill = FillMethod::Horizontal;
  bool fillFromEnd = false;
  bool flipX = false;
  float angle = 0;        // degrees counter-clockwise about the rectangle's centre
};

// What the screen UI drew this frame, kept in every run (headless too) so tests can see
// what would be on screen: a picture's path or a label's text, and where.
struct ScreenDraw {
  std::string what;
  bool isText = false;
  PixelRect rect;
  Color tint;
  float fillAmount = 1;
};

// Whether to keep an accelerated renderer, given what was asked for and the OpenGL
// renderer's name: a software rasteriser behind OpenGL (Mesa's llvmpipe, softpipe) draws
// this game's frames slower than SDL's own software renderer, so Auto leaves it.
bool keepAccelerated(RendererChoice choice, std::string_view glRenderer);

class Graphics : public Subsystem {
 public:
  static constexpr float kPixelsPerUnit = 32;

  // Opens the window and renderer unless the world is headless; throws std::runtime_error
  // when no window can be opened. `rendererMemo` (a file of the data folder, or empty)
  // keeps which renderer this machine draws with best, so later starts need not ask
  // OpenGL (see renderer_memo.h).
  explicit Graphics(World& world, std::filesystem::path rendererMemo = {});
  ~Graphics() override;
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // --- window
  bool headless() const { return window_ == nullptr; }
  // Window size in pixels; the fixed screen size of WorldOptions headless.
  PixelSize windowSize() const { return windowSize_; }
  // Reads the window's size again (the loop calls it on resize events).
  void refreshWindowSize();
  bool vsync() const { return vsync_; }
  // Vertical dots per inch of the window's display as SDL reports it; 0 headless or unknown.
  float displayDpi() const;
  void toggleFullscreen();
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // Saves the next presented frame (world, texts and screen UI) as a PNG file.
  void requestScreenshot(std::string pngFile) { screenshotFile_ = std::move(pngFile); }

  // --- pictures
  // The picture at a resource path, loaded on first use; a missing or broken file is a
  // DataError naming the path and the file. The reference stays valid for the World's life.
  const Picture& picture(std::string_view path);
  bool isLoaded(std::string_view path) const { return pictures_.find(path) != pictures_.end(); }

  // --- screen drawing, in window pixels (safe headless: the draw is only recorded)
  void drawPicture(const Picture& picture, PixelRect dest, const PictureDraw& how = {});
  // Draws a text inside `box`, aligned by the style; the label's texture is remade only
  // when the text or style changed since its last draw.
  void drawText(TextLabel& label, std::string_view text, const TextStyle& style, PixelRect box);
  // Size in window pixels of a text in a style (needs the fonts, also headless).
  Vec2 measureText(std::string_view text, const TextStyle& style) { return fonts_.measure(text, style); }
  const std::vector<ScreenDraw>& screenDraws() const { return screenDraws_; }
  // Rectangles of one colour, blended, in window pixels (or the world's target pixels from a
  // WorldDrawable); a part of a picture, for a WorldDrawable.
  void fillRects(const SDL_FRect* rects, int count, Color color);
  void copyPart(const Picture& picture, const SDL_Rect& src, const SDL_FRect& dest, Color tint);

  // --- the frame shown
  // Whether the last frame was drawn and presented: one that would draw just what the
  // window shows already is not (nothing moved on the menu), and the loop paces it itself.
  bool presentedLastFrame() const { return presented_; }
  // Draws and presents the next frame even if it is the same (the window was uncovered, the
  // renderer reset), the world's target afresh.
  void redrawNextFrame() { redrawNeeded_ = true; }
  // Whether a frame may reuse what earlier frames drew: pictures kept at the size they are
  // drawn (software renderer, scaled_copies.h) and a world target that holds its pixels
  // already (draw_list.h). On unless turned off, to compare the pixels drawn without.
  void setReuseDrawing(bool on);
  const ScaledCopies* scaledCopies() const { return scaled_.get(); }
  // Whether the last frame drawn left the world's target as the frame before drew it.
  bool keptTheWorldLastFrame() const { return worldKept_; }

  // --- the world
  // The first running Camera, or nullptr.
  Camera* mainCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }
  // Shown sprites / world texts in the order they are drawn.
  std::vector<Sprite*> spriteDrawList() const;
  std::vector<WorldText*> textDrawList() const;

  // --- used by the components: they join while running and leave when they stop
  void add(Camera& c);
  void remove(Camera& c);
  void add(Sprite& s);
  void remove(Sprite& s);
  void add(WorldText& t);
  void remove(WorldText& t);
  void add(WorldDrawable& d);
  void remove(WorldDrawable& d);
  uint64_t nextDrawOrder() { return ++drawOrder_; }

  // --- World hooks
  void input(World&) override { refreshWindowSize(); }
  void draw(World&) override;
  void endFrame(World&) override;
  bool preload(World& world, const std::string& resource) override;

 private:
  void openWindow();
  void openRenderer();
  void loadTexture(Picture& p, const std::string& file);
  void drawWorld(const Camera& camera);
  // Sprites at `scale` pixels per world unit into a surface of `limit` pixels.
  void drawSprites(float scale, Vec2 viewTopLeft, Vec2 limit);
  void drawWorldTexts(const Camera& camera);
  SDL_Texture* worldTarget(int w, int h);
  uint32_t targetFormat() const;
  void drawFilled(SDL_Texture* tex, PixelRect dest, const PictureDraw& how);
  void saveScreenshot();

  World& world_;
  std::filesystem::path rendererMemo_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;
  uint64_t targetVersion_ = 0;  // a new target may be made at the address of the last
  int targetW_ = 0, targetH_ = 0;
  DrawList list_;   // the frame being drawn
  DrawList shown_;  // the frame the window shows
  std::unique_ptr<ScaledCopies> scaled_;
  bool reuse_ = true;
  bool worldKept_ = false;
  PixelSize shownSize_;
  bool presented_ = true;
  bool redrawNeeded_ = true;
  bool vsync_ = false;
  PixelSize windowSize_;
  std::map<std::string, std::unique_ptr<Picture>, std::less<>> pictures_;
  Fonts fonts_;
  std::vector<Camera*> cameras_;
  std::vector<Sprite*> sprites_;
  std::vector<WorldText*> texts_;
  std::vector<WorldDrawable*> drawables_;
  uint64_t drawOrder_ = 0;
  std::vector<ScreenDraw> screenDraws_;
  std::string screenshotFile_;
};

}  // namespace eng
