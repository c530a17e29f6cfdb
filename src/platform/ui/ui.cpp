/*
 * Runs the screen UI: keeps the enabled canvases, lays their trees out into a flat list of window
 * rectangles, and uses that one list for both drawing and hit testing. The list is in drawing
 * order, so drawing goes forwards and touches search backwards. Input first ends holds that lost
 * their button, then handles pointer events, feeds delayed releases and lastly runs the menu
 * focus. Scripted clicks and presses enter as pointer events too, so they go through the same hit
 * test as a finger.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <SDL.h>

#include "platform/object.h"

namespace eng {

namespace {
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A picture kept in proportion: the largest rectangle of its shape inside `r`, centred.
PixelRect fitted(PixelRect r, const Picture& p) {
  if (p.width <= 0 || p.height <= 0) return r;
  // A 200 by 100 picture in a 300 by 300 rectangle gets min(1.5, 3) = 1.5, so it is drawn 300 by
  // 150 with 75 free above and below.
  float fit = std::min(r.w / static_cast<float>(p.width), r.h / static_cast<float>(p.height));
  float w = static_cast<float>(p.width) * fit, h = static_cast<float>(p.height) * fit;
  return {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
}

// The part of a plain rectangle a fill shows (a radial fill of a plain rectangle shows
// it whole: no screen of the game uses one).
PixelRect filledPart(PixelRect r, const Image& image) {
  float f = image.fillAmount();
  if (image.fillMethod == ImageFill::Horizontal) {
    float w = r.w * f;
    return {image.fillFromEnd ? r.x + r.w - w : r.x, r.y, w, r.h};
  }
  if (image.fillMethod == ImageFill::Vertical) {
    float h = r.h * f;
    // Window y runs down, so a vertical fill grows from the bottom edge: a quarter of a 100 pixel
    // height starts at r.y + 75. With fillFromEnd it hangs from the top.
    return {r.x, image.fillFromEnd ? r.y : r.y + r.h - h, r.w, h};
  }
  return r;
}

FillMethod graphicsFill(ImageFill f) {
  switch (f) {
    case ImageFill::Vertical: return FillMethod::Vertical;
    case ImageFill::Radial360: return FillMethod::Radial360;
    default: return FillMethod::Horizontal;
  }
}

bool catchesTouches(const Object& o) {
  const Image* image = o.get<Image>();
  if (image && image->running() && image->catchesTouches) return true;
  const Label* label = o.get<Label>();
  return label && label->running() && label->catchesTouches;
}

bool drawsSomething(const Object& o) {
  const Image* image = o.get<Image>();
  const Label* label = o.get<Label>();
  return (image && image->running()) || (label && label->running());
}
}  // namespace

Ui::Ui(World& world) : world_(world) {}

Ui::~Ui() = default;

// --- canvases ----------------------------------------------------------------------

void Ui::addCanvas(Canvas& c) {
  // A canvas already listed keeps its order number. One that was removed and comes back gets a
  // new, higher number, which puts it above others of equal sortOrder.
  Ref<Canvas> ref(&c);
  for (auto& e : canvases_)
    if (e.canvas == ref) return;
  canvases_.push_back({ref, canvasOrder_++});
}

void Ui::removeCanvas(Canvas& c) {
  Ref<Canvas> ref(&c);
  std::erase_if(canvases_, [&](const CanvasEntry& e) { return e.canvas == ref || !e.canvas; });
}

std::vector<Canvas*> Ui::sortedCanvases() const {
  std::vector<const CanvasEntry*> entries;
  for (auto& e : canvases_)
    if (e.canvas && e.canvas->running()) entries.push_back(&e);
  // Lowest first, since what is drawn later covers what came before.
  std::stable_sort(entries.begin(), entries.end(), [](const CanvasEntry* a, const CanvasEntry* b) {
    return a->canvas->sortOrder != b->canvas->sortOrder ? a->canvas->sortOrder < b->canvas->sortOrder
                                                        : a->order < b->order;
  });
  std::vector<Canvas*> out;
  for (auto* e : entries) out.push_back(e->canvas.get());
  return out;
}

// --- layout ------------------------------------------------------------------------

Graphics* Ui::graphics() const {
  // Looked up on first need and kept; while there is no graphics system, each call looks again.
  if (!graphics_) graphics_ = world_.system<Graphics>();
  return graphics_;
}

Vec2 Ui::windowSize() const {
  if (Graphics* g = graphics()) {
    PixelSize s = g->windowSize();
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
  }
  // Without graphics the configured screen size stands in, so layout and hit tests still work.
  return {static_cast<float>(world_.options().screenWidth), static_cast<float>(world_.options().screenHeight)};
}

float Ui::screenDpi() const {
  if (dpiOverride_ > 0) return dpiOverride_;
  Graphics* g = graphics();
  return g ? g->displayDpi() : 0;
}

PixelRect Ui::toWindow(const UiBox& box, float scale) const {
  float height = windowSize().y;
  // Flips from y up to y down: at scale 2 in a window 1080 high, a box from y 100 to 150 has its
  // top at 1080 - 300 = 780 and is 100 tall.
  return {box.min.x * scale, height - box.max.y * scale, (box.max.x - box.min.x) * scale,
          (box.max.y - box.min.y) * scale};
}

Vec2 Ui::centerOf(const Object& o) const {
  PixelRect r = screenRectOf(o);
  return {r.x + r.w / 2, r.y + r.h / 2};
}

PixelRect Ui::screenRectOf(const Object& o) const {
  Canvas* canvas = canvasOf(o);
  if (!canvas) throw std::logic_error("'" + o.path() + "' is not on a screen canvas");
  Vec2 window = windowSize();
  UiPlacement at = placeOnCanvas(canvas->object(), canvas->boxFor(window), o);
  return toWindow(at.canvasBox(), canvas->scaleFor(window));
}

bool Ui::hiddenByGamepad(const Object& o) const {
  if (!world_.input.gamepadInUse) return false;
  const Button* b = o.get<Button>();
  return b && b->hideWithGamepad;
}

// Copies by value what placeChild reads from an object, so that layoutHolds can notice a change by
// comparing a fresh copy with the stored one. Anything new that placeChild comes to depend on must
// be added here, or the cached layout will go stale.
Ui::LayoutInputs Ui::inputsOf(const Object& o, const UiRect* rect, const Image* image) {
  const Transform& t = o.local();
  LayoutInputs in{&o, t.position, t.rotation, t.scale, rect, {}, {}, {}, {}, {}, image, {}, {}};
  if (in.rect) {
    in.anchorMin = in.rect->anchorMin;
    in.anchorMax = in.rect->anchorMax;
    in.pivot = in.rect->pivot;
    in.anchoredPosition = in.rect->anchoredPosition;
    in.sizeDelta = in.rect->sizeDelta;
  }
  if (in.image) {
    in.animatedOffset = in.image->animatedOffset();
    in.animatedScale = in.image->animatedScale();
  }
  return in;
}

bool Ui::layoutHolds() const {
  const Layout& l = layout_;
  // The structure revision is tested before the loops below, which follow stored raw pointers to
  // canvases, objects and components; those are only followed while the revision is unchanged.
  if (!l.valid || l.structure != world_.structureRevision() || l.gamepad != world_.input.gamepadInUse ||
      !(l.window == windowSize()))
    return false;
  for (auto& [canvas, order] : l.canvases)
    if (canvas->sortOrder != order) return false;
  for (const LayoutInputs& in : l.inputs)
    if (!(inputsOf(*in.object, in.rect, in.image) == in)) return false;
  return true;
}

// Returns the cached list itself, so a reference kept from one call sees its contents replaced
// when a later call rebuilds. Colours, text and fill amounts are not in it; drawing reads them
// live, and changing them costs no new layout.
const std::vector<Ui::Element>& Ui::collect() const {
  if (layoutHolds()) return layout_.elements;
  Layout& l = layout_;
  l.inputs.clear();
  l.elements.clear();
  l.canvases.clear();
  l.structure = world_.structureRevision();
  l.window = windowSize();
  l.gamepad = world_.input.gamepadInUse;
  for (Canvas* c : sortedCanvases()) {
    l.canvases.push_back({c, c->sortOrder});
    UiPlacement root{c->boxFor(l.window), {}};
    collectTree(c->object(), root, c->scaleFor(l.window), l);
  }
  l.valid = true;
  return l.elements;
}

void Ui::collectTree(const Object& o, const UiPlacement& at, float scale, Layout& out) const {
  // Returning here drops the children as well, so everything beneath a hidden pad disappears with
  // it.
  if (hiddenByGamepad(o)) return;
  // The element is added before its children, which puts them on top of it both when drawn and
  // when touched.
  if (drawsSomething(o)) {
    Button* b = o.get<Button>();
    // The height's scale is used, and without its sign, so a mirrored element keeps a positive
    // scale for its text and focus frame.
    out.elements.push_back({const_cast<Object*>(&o), toWindow(at.canvasBox(), scale), at.mirrored(),
                            scale * std::fabs(at.toCanvas.scale.y), b && b->running() ? b : nullptr});
  }
  for (auto& child : o.children()) {
    // A canvas inside a canvas is laid out and drawn as a canvas of its own.
    if (!child->activeInHierarchy() || child->get<Canvas>()) continue;
    // Recorded even for an object that draws nothing, because moving it still moves its children.
    out.inputs.push_back(inputsOf(*child, child->get<UiRect>(), child->get<Image>()));
    collectTree(*child, placeChild(at, *child), scale, out);
  }
}

Object* Ui::hitTest(Vec2 point) const {
  const auto& elements = collect();
  // Last drawn is topmost, so the first match from the back is what the player sees at that point.
  // Elements that let touches through are passed over.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (catchesTouches(*it->object) && it->window.contains(point)) return it->object;
  return nullptr;
}

Button* Ui::buttonAt(Vec2 point) const {
  Object* hit = hitTest(point);
  // Only the topmost catching element is asked. If neither it nor a parent has a running button,
  // the result is nullptr, and a button beneath it stays covered.
  return hit ? buttonFor(*hit) : nullptr;
}

Button* Ui::buttonFor(Object& hit) const {
  // Climbs from the hit object, so a touch on a picture inside a button reaches that button.
  for (Object* o = &hit; o; o = o->parent())
    if (Button* b = o->get<Button>(); b && b->running()) return b;
  return nullptr;
}

// --- input -------------------------------------------------------------------------

void Ui::input(World&) {
  // Goes first, so a button hidden since the last call is let go without a click before this
  // frame's events could complete one.
  endLostHolds();
  // Copied: a handler may inject input or change the scene's objects.
  std::vector<PointerEvent> events = world_.input.pointerEvents();
  for (const PointerEvent& e : events) {
    if (e.phase == PointerPhase::Down) pointerDown(e);
    if (e.phase == PointerPhase::Up) pointerUp(e);
  }
  // Comes after the events were copied, so a release fed here is not handled by the loop above.
  feedDeferredReleases();
  focus_.input(*this, world_);
}

void Ui::pointerDown(const PointerEvent& e) {
  // A pointer that goes down again without having let go (a lost event) lets go first.
  auto same = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointer == e.finger; });
  if (same != presses_.end()) {
    // The handle is copied out and the entry erased before the handler runs, since erasing
    // invalidates the iterator and the handler may change the list.
    Ref<Button> old = same->button;
    presses_.erase(same);
    if (Button* b = old.get()) b->pointerUp(false);
  }
  Button* b = buttonAt(e.screen);
  // A button that is not interactable still takes the touch from whatever lies beneath. No press
  // is recorded, so its later release is ignored.
  if (!b || !b->interactable) return;
  presses_.push_back({e.finger, Ref<Button>(b)});
  b->pointerDown();
}

void Ui::pointerUp(const PointerEvent& e) {
  auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointer == e.finger; });
  if (it == presses_.end()) return;
  Ref<Button> held = it->button;
  presses_.erase(it);
  Button* b = held.get();
  if (!b) return;
  // It counts as a click only if the pointer is still over the same button; sliding off before
  // letting go passes false.
  b->pointerUp(buttonAt(e.screen) == b);
}

void Ui::endLostHolds() {
  // A held button that was hidden, switched off or taken over by a gamepad lets go, so a
  // walking button cannot stay held with no finger on it.
  auto shown = [this](const Button& b) {
    if (!b.running()) return false;
    // Parents are checked too, because hiding a pad hides the buttons inside it.
    for (const Object* o = &b.object(); o; o = o->parent())
      if (hiddenByGamepad(*o)) return false;
    return true;
  };
  for (size_t i = 0; i < presses_.size();) {
    Button* b = presses_[i].button.get();
    if (b && shown(*b)) {
      ++i;
      continue;
    }
    // Erasing moves the next press into slot i, so the index stays where it is.
    presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(i));
    if (b) b->pointerUp(false);
  }
  std::erase_if(heldByScript_, [](const auto& h) { return !h.first; });
}

void Ui::feedDeferredReleases() {
  uint64_t now = world_.time.frameCount;
  for (size_t i = 0; i < deferred_.size();) {
    // A click made in frame 10 is released once the count reaches 11, so the button is held across
    // a frame boundary as with a real finger.
    if (deferred_[i].frame < now) {
      world_.input.pointer(deferred_[i].event);
      deferred_.erase(deferred_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

// The press lands on the object's centre, and the hit test decides who receives it: an element
// covering that point takes the click instead.
void Ui::click(Object& o) {
  Vec2 at = centerOf(o);
  int64_t id = newVirtualPointer();
  world_.input.pointer({PointerPhase::Down, at, id});
  deferred_.push_back({{PointerPhase::Up, at, id}, world_.time.frameCount});
}

void Ui::press(Object& o) {
  Vec2 at = centerOf(o);
  int64_t id = newVirtualPointer();
  // The id is remembered because the release must carry the same one to find its press.
  heldByScript_.push_back({Ref<Object>(&o), id});
  world_.input.pointer({PointerPhase::Down, at, id});
}

void Ui::release(Object& o) {
  Ref<Object> ref(&o);
  auto it = std::find_if(heldByScript_.begin(), heldByScript_.end(), [&](auto& h) { return h.first == ref; });
  if (it == heldByScript_.end()) throw std::logic_error("'" + o.path() + "' was not pressed, so it cannot be released");
  int64_t id = it->second;
  heldByScript_.erase(it);
  // The centre is worked out again, so an object that moved while held is released where it is
  // now.
  world_.input.pointer({PointerPhase::Up, centerOf(o), id});
}

// --- drawing -----------------------------------------------------------------------

void Ui::draw(World&) {
  Graphics* g = graphics();
  if (!g || canvases_.empty()) return;
  Vec2 window = windowSize();
  for (const Element& e : collect()) {
    // Off the screen (a panel slid away): nothing to draw, and nothing for the tests to see.
    const PixelRect& r = e.window;
    // Merely touching an edge counts as outside: a rectangle that ends exactly at x = 0 is
    // skipped.
    if (r.x >= window.x || r.y >= window.y || r.x + r.w <= 0 || r.y + r.h <= 0) continue;
    drawElement(*g, e);
    focus_.drawFrameIfFocused(*g, world_, *e.object, e.window, e.scale);
  }
}

void Ui::drawElement(Graphics& g, const Element& e) {
  // The tint comes from a button on the same object; pictures and captions on child objects keep
  // their own colours.
  Color tint = e.tintedBy ? e.tintedBy->tint() : Color{};
  // The image goes before the label, so text on the same object lies over its picture.
  if (Image* image = e.object->get<Image>(); image && image->running()) drawImage(g, e, *image, tint);
  if (Label* label = e.object->get<Label>(); label && label->running() && !label->text.empty()) {
    // The wrapping width is the element's width in window pixels, so it follows the element's
    // scale as the font size does.
    TextStyle style = label->styleFor(e.scale, e.window.w);
    style.color = times(style.color, tint);
    g.drawText(label->texture(), label->text, style, e.window);
  }
}

void Ui::drawImage(Graphics& g, const Element& e, const Image& image, Color tint) {
  Color color = times(image.color, tint);
  if (image.picturePath().empty()) {
    // Nothing is drawn at zero alpha, yet the element can still catch touches, since the hit test
    // does not look at colour.
    if (color.a <= 0) return;
    PixelRect part = filledPart(e.window, image);
    SDL_FRect rect{part.x, part.y, part.w, part.h};
    g.fillRects(&rect, 1, color);
    return;
  }
  const Picture& picture = g.picture(image.picturePath());
  PictureDraw how;
  how.tint = color;
  how.flipX = e.mirrored;
  if (image.fillMethod != ImageFill::None) {
    how.fillAmount = image.fillAmount();
    how.fill = graphicsFill(image.fillMethod);
    how.fillFromEnd = image.fillFromEnd;
  }
  // With preserveAspect the picture may be smaller than the element, but touches still use the
  // element's full rectangle.
  g.drawPicture(picture, image.preserveAspect ? fitted(e.window, picture) : e.window, how);
}

}  // namespace eng
