/*
 * Opens the window, picks an accelerated or a software renderer, caches pictures by path and
 * carries a frame from its first command to the screen. The draw hook starts a fresh list and
 * records the world into it. The endFrame hook compares that list with the one last shown, and
 * draws and presents it when the list or the window size differs, or when a redraw or a screenshot
 * was asked for. A headless world leaves the window and renderer null, and both hooks then return
 * early.
 */
#include "platform/render/graphics.h"

#include <algorithm>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/renderer_memo.h"
#include "platform/render/scaled_copies.h"
#include "platform/render/sprite.h"
#include "platform/render/world_text.h"

namespace eng {

namespace {
constexpr const char* kWindowTitle = "Sudsword";
constexpr int kMinWindowSide = 160;

// Keeps the order of the remaining items, which mainCamera depends on: when the front camera
// leaves, the one that joined next takes over. An item that is not in the list changes nothing.
template <class T>
void removeFrom(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

Graphics::Graphics(World& world, std::filesystem::path rendererMemo)
    : world_(world), rendererMemo_(std::move(rendererMemo)), fonts_(world.resources().root()) {
  windowSize_ = {world.options().screenWidth, world.options().screenHeight};
  if (!world.headless()) openWindow();
}

Graphics::~Graphics() {
  // Textures go before the renderer that made them.
  fonts_.releaseLabels();
  // As a member it would otherwise be destroyed after this body, when the renderer is already
  // gone.
  scaled_.reset();
  for (auto& [path, p] : pictures_)
    if (p->texture) SDL_DestroyTexture(p->texture);
  if (target_) SDL_DestroyTexture(target_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) {
    SDL_DestroyWindow(window_);
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void Graphics::openWindow() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
  IMG_Init(IMG_INIT_PNG);
  // Pixel art: every scaled picture is sampled nearest-neighbour.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowSize_.width,
                             windowSize_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window_, kMinWindowSide, kMinWindowSide);
  openRenderer();
  // By now openRenderer has also tried the software renderer, so null means that neither kind
  // could be made.
  if (!renderer_) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  // Tells whether the renderer accepted vsync, not whether presents really wait for the display;
  // FramePacer finds that out by timing them.
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // Exists for a software renderer alone, so other uses of scaled_ must allow for null.
  if (info.flags & SDL_RENDERER_SOFTWARE) scaled_ = std::make_unique<ScaledCopies>(renderer_, targetFormat());
  // On a high-DPI display the renderer's output can have more pixels than the size the window was
  // asked for, so the size from the options is replaced here.
  refreshWindowSize();
  logLine(std::string("drawing with ") + (info.name ? info.name : "?") + (vsync_ ? ", vsync on" : ", vsync off"));
}

namespace {
// The OpenGL renderer's name when the renderer draws through OpenGL, else empty.
std::string glRendererName(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  std::string_view name = info.name ? info.name : "";
  // The prefix also matches "opengles2". A current context is required because glGetString answers
  // for the context that is current.
  if (name.substr(0, 6) != "opengl" || !SDL_GL_GetCurrentContext()) return {};
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* s = get ? get(kGlRenderer) : nullptr;
  return s ? reinterpret_cast<const char*>(s) : "";
}
}  // namespace

// The name is searched case-sensitively and in Auto alone: a name containing "llvmpipe" gives
// false for Auto but true for Gpu. An empty name, as from a renderer that is not OpenGL, matches
// nothing and is kept.
bool keepAccelerated(RendererChoice choice, std::string_view glRenderer) {
  if (choice != RendererChoice::Auto) return choice == RendererChoice::Gpu;
  for (std::string_view software : {"llvmpipe", "softpipe", "swrast", "SWR"})
    if (glRenderer.find(software) != std::string_view::npos) return false;
  return true;
}

// Ends with renderer_ set to an accelerated renderer worth keeping, or else to whatever the
// software attempt at the end returns, which may be null. An explicit choice passes the memo no
// file and is not replaced by a recalled one.
void Graphics::openRenderer() {
  RendererChoice choice = world_.options().renderer;
  const char* driver = SDL_GetCurrentVideoDriver();
  RendererMemo memo(choice == RendererChoice::Auto ? rendererMemo_ : std::filesystem::path(),
                    RendererMemo::machineKey(driver ? driver : ""));
  if (choice == RendererChoice::Auto) {
    if (std::optional<RendererChoice> known = memo.recall()) {
      // A recalled answer now acts like an explicit choice: Gpu is kept below without judging the
      // OpenGL name, and Software skips the accelerated attempt.
      choice = *known;
      if (choice == RendererChoice::Software) logLine("drawing in software, as found at an earlier start");
    }
  }
  if (choice != RendererChoice::Software) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
      logLine(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
      memo.remember(RendererChoice::Software, "");
    }
  }
  if (renderer_) {
    std::string gl = glRendererName(renderer_);
    bool keep = keepAccelerated(choice, gl);
    memo.remember(keep ? RendererChoice::Gpu : RendererChoice::Software, gl);
    if (keep) return;
    logLine("OpenGL draws in software here (" + gl + "); SDL's software renderer is faster");
    // SDL allows one renderer per window, so this one must go before the software renderer can be
    // made. The pointer dangles until it is assigned again below.
    SDL_DestroyRenderer(renderer_);
  }
  // Its frames go to the window as they are: by default SDL hands them to OpenGL, which on
  // such a machine is the software rasteriser again (measured at 1920x1080, 60 frames a
  // second: 0.78 of a core against 0.02 presenting straight).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
}

void Graphics::refreshWindowSize() {
  if (!renderer_) return;
  int w = 0, h = 0;
  // A failed query or a zero side keeps the last good size, so code that divides by the window's
  // sides does not meet a zero from here.
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) windowSize_ = {w, h};
}

float Graphics::displayDpi() const {
  if (!window_) return 0;
  int display = SDL_GetWindowDisplayIndex(window_);
  float vertical = 0;
  if (display < 0 || SDL_GetDisplayDPI(display, nullptr, nullptr, &vertical) != 0) return 0;
  return vertical > 0 ? vertical : 0;
}

void Graphics::toggleFullscreen() {
  if (!window_) return;
  // The desktop fullscreen flag includes the bit of plain fullscreen, so a window in either mode
  // counts as full and is taken back to windowed.
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  refreshWindowSize();
}

// --- pictures ------------------------------------------------------------------------

const Picture& Graphics::picture(std::string_view path) {
  auto it = pictures_.find(path);
  if (it != pictures_.end()) return *it->second;
  Resources& res = world_.resources();
  std::string file = res.filePath(path, ".png");
  auto p = std::make_unique<Picture>();
  p->path = std::string(path);
  p->name = pictureNameOf(path);
  if (!res.exists(path, ".png")) throw DataError(file, 0, "there is no picture '" + p->path + "'");
  if (renderer_) {
    loadTexture(*p, file);
  } else {
    readPngSize(file, p->path, p->width, p->height);
  }
  // Taken before the move below empties p. The Picture lives on the heap, so the reference
  // survives later insertions. A picture that fails to load throws before this point and leaves no
  // entry, so a later call tries again.
  Picture& ref = *p;
  pictures_.emplace(p->path, std::move(p));
  return ref;
}

namespace {
// Opaque implies sharp-edged. Alphas 255 and 0 together give opaque false and sharpEdged true; a
// single 128 makes both false.
struct AlphaKinds {
  bool opaque = true;       // every pixel opaque
  bool sharpEdged = true;   // every pixel opaque or clear
};

// Stops at the first half-transparent pixel, since both answers are then false. A surface that
// cannot be locked gets the same answer, which promises nothing about its pixels.
AlphaKinds alphaKinds(SDL_Surface& rgba) {
  if (SDL_LockSurface(&rgba) != 0) return {false, false};
  AlphaKinds kinds;
  for (int y = 0; y < rgba.h && kinds.sharpEdged; ++y) {
    const Uint8* row = static_cast<const Uint8*>(rgba.pixels) + y * rgba.pitch;
    for (int x = 0; x < rgba.w; ++x) {
      // RGBA32 names a byte order, so alpha is the fourth byte on little- and big-endian machines
      // alike.
      Uint8 a = row[x * 4 + 3];
      if (a != 255) kinds.opaque = false;
      if (a != 255 && a != 0) {
        kinds.sharpEdged = false;
        break;
      }
    }
  }
  SDL_UnlockSurface(&rgba);
  return kinds;
}
}  // namespace

void Graphics::loadTexture(Picture& p, const std::string& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) throw DataError(file, 0, "cannot read the picture '" + p.path + "': " + IMG_GetError());
  // First answer from the format alone. It stands for formats without alpha, and if the conversion
  // below fails a picture with alpha stays marked as neither opaque nor sharp-edged.
  p.opaque = !SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) && !SDL_HasColorKey(loaded);
  p.sharpEdged = p.opaque;
  if (SDL_ISPIXELFORMAT_ALPHA(loaded->format->format)) {
    if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0)) {
      AlphaKinds kinds = alphaKinds(*rgba);
      p.opaque = kinds.opaque;
      p.sharpEdged = kinds.sharpEdged;
      SDL_FreeSurface(rgba);
    }
  }
  p.texture = SDL_CreateTextureFromSurface(renderer_, loaded);
  SDL_FreeSurface(loaded);
  if (!p.texture) throw DataError(file, 0, "cannot read the picture '" + p.path + "': " + SDL_GetError());
  SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeNearest);
  SDL_QueryTexture(p.texture, nullptr, nullptr, &p.width, &p.height);
  if (scaled_) scaled_->allow(p.texture, p.sharpEdged, p.opaque);
}

bool Graphics::preload(World& world, const std::string& resource) {
  if (pictures_.count(resource)) return true;
  // A sound found before is no picture, and is not looked for on disk at every load.
  if (world.resources().foundAsAnother(resource, ".png") || !world.resources().exists(resource, ".png")) return false;
  picture(resource);
  return true;
}

// --- members of the world ------------------------------------------------------------

void Graphics::add(Camera& c) { cameras_.push_back(&c); }
void Graphics::remove(Camera& c) { removeFrom(cameras_, &c); }
void Graphics::add(Sprite& s) { sprites_.push_back(&s); }
void Graphics::remove(Sprite& s) { removeFrom(sprites_, &s); }
void Graphics::add(WorldText& t) { texts_.push_back(&t); }
void Graphics::remove(WorldText& t) { removeFrom(texts_, &t); }
void Graphics::add(WorldDrawable& d) { drawables_.push_back(&d); }
void Graphics::remove(WorldDrawable& d) { removeFrom(drawables_, &d); }

// Sorts a copy, so sprites_ stays in joining order. std::sort is not stable, so drawOrder settles
// ties: sprites with (sortingOrder, drawOrder) of (1,2), (0,5), (1,1) come out as (0,5), (1,1),
// (1,2).
std::vector<Sprite*> Graphics::spriteDrawList() const {
  std::vector<Sprite*> list = sprites_;
  std::sort(list.begin(), list.end(), [](const Sprite* a, const Sprite* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->drawOrder() < b->drawOrder();
  });
  return list;
}

std::vector<WorldText*> Graphics::textDrawList() const {
  std::vector<WorldText*> list = texts_;
  std::sort(list.begin(), list.end(), [](const WorldText* a, const WorldText* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->drawOrder() < b->drawOrder();
  });
  return list;
}

// --- the frame -----------------------------------------------------------------------

void Graphics::draw(World&) {
  // Cleared before the renderer test because screen draws are recorded headless too and would
  // otherwise pile up from frame to frame.
  screenDraws_.clear();
  if (!renderer_) return;
  refreshWindowSize();
  list_.reset();
  if (Camera* camera = mainCamera()) {
    drawWorld(*camera);
  } else {
    list_.clear({0, 0, 0, 255});
  }
}

void Graphics::endFrame(World&) {
  if (!renderer_) return;
  // The window shows this frame already: not drawn, not presented.
  presented_ = !(list_ == shown_ && windowSize_ == shownSize_ && !redrawNeeded_ && screenshotFile_.empty());
  // Leaves shown_ as it is, so the next frame is still compared with what the window holds.
  if (!presented_) return;
  // After the window was uncovered or the renderer reset, the target may hold nothing.
  worldKept_ = list_.drawOn(renderer_, reuse_ ? scaled_.get() : nullptr, reuse_ && !redrawNeeded_ ? &shown_ : nullptr);
  if (scaled_) scaled_->endFrame();
  // Must come before the present, after which the contents of the back buffer are undefined.
  if (!screenshotFile_.empty()) saveScreenshot();
  SDL_RenderPresent(renderer_);
  // Swapping instead of copying hands the older list's storage to the next frame, where draw
  // resets it before use.
  std::swap(list_, shown_);
  shownSize_ = windowSize_;
  redrawNeeded_ = false;
}

void Graphics::setReuseDrawing(bool on) {
  // Frames drawn meanwhile did not tell the kept copies that the world's target changed.
  if (on && !reuse_ && scaled_ && target_) scaled_->changed(target_);
  reuse_ = on;
}

void Graphics::saveScreenshot() {
  std::string file = std::move(screenshotFile_);
  // A moved-from string has no guaranteed value, and one left non-empty would make endFrame draw
  // and save again. Clearing it before the work also means a failed save is not retried.
  screenshotFile_.clear();
  int w = windowSize_.width, h = windowSize_.height;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0 ||
      IMG_SavePNG(s, file.c_str()) != 0)
    logError("cannot save the screenshot " + file + ": " + SDL_GetError());
  else
    logLine("screenshot saved: " + file);
  SDL_FreeSurface(s);
}

}  // namespace eng
