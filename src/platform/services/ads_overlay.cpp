/*
 * Builds a tree of UI objects once and then animates it from the time it is handed. The
 * constructor lays everything out under one canvas root and keeps handles to the parts that
 * change; update() sets colours, positions, fill and text from its arguments alone, with no clock
 * of its own. Each handle is checked before use, so a part that is gone is skipped. The Skip
 * button only calls the callback given at construction; whether it shows is the caller's decision.
 */
#include "platform/services/ads_overlay.h"

#include <cmath>
#include <string>

#include "platform/object.h"
#include "platform/ui/ui.h"
#include "platform/world.h"

namespace eng {

namespace {
// Layout in reference pixels of a 1920 x 1080 screen (the canvas scales with the height).
constexpr Vec2 kVideoSize{1280, 720};
constexpr Vec2 kShapeSize{110, 110};
constexpr Vec2 kSkipSize{240, 96};
constexpr Vec2 kSkipMargin{-40, -40};
constexpr float kBarHeight = 14;
constexpr float kTitleSize = 44;
constexpr float kCountdownSize = 40;
constexpr float kSkipTextSize = 44;
constexpr Color kBackdrop{0, 0, 0, 0.88f};
constexpr Color kBar{1, 0.8f, 0.2f, 1};
constexpr Color kSkipFace{0.95f, 0.95f, 0.95f, 1};
constexpr Color kSkipText{0.1f, 0.1f, 0.1f, 1};
constexpr Color kText{1, 1, 1, 1};
// The shapes drift on Lissajous paths across most of the panel; the panel's hue turns
// once in kHueSeconds.
constexpr int kShapes = 5;
// A swing of 0.4 * 1280 = 512 plus half a shape, 55, makes 567, under the panel's half width of
// 640. Vertically 252 + 55 = 307 stays under 360.
constexpr float kDriftX = 0.4f * kVideoSize.x;
constexpr float kDriftY = 0.35f * kVideoSize.y;
constexpr float kHueSeconds = 12;
constexpr float kTwoPi = 6.2831853f;

// HSV to RGB with the hue in turns, where whole turns drop out, so a growing time can be passed
// in. For (0.2, 0.8, 1): h = 1.2, c = 0.8, x = 0.64 and m = 0.2, which gives (0.84, 1, 0.2).
Color hue(float turns, float saturation, float value) {
  float h = (turns - std::floor(turns)) * 6;
  float c = value * saturation;
  float x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1));
  float m = value - c;
  float r = 0, g = 0, b = 0;
  switch (int(h)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  return {r + m, g + m, b + m, 1};
}

// Anchors on the parent's corners with no extra size make the rect exactly as large as its parent.
void stretch(UiRect& r) {
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
}

Label& label(Object& o, const std::string& text, float size, Color color) {
  Label& l = o.add<Label>();
  l.text = text;
  l.fontSize = size;
  l.color = color;
  l.bold = true;
  return l;
}
}  // namespace

// Adds the UiRect at once; the constructor relies on that when it dereferences get<UiRect>()
// unchecked.
Object& AdsOverlay::element(const std::string& name, Object& parent) {
  Object& o = world_.createObject(name, &parent);
  o.add<UiRect>();
  return o;
}

AdsOverlay::AdsOverlay(World& world, std::function<void()> onSkip) : world_(world) {
  Object& root = world.createObject("AdsOverlay");
  root.keepAcrossScenes();
  root.add<Canvas>().sortOrder = kSortOrder;
  root_ = &root;

  Object& backdrop = element("AdsBackdrop", root);
  stretch(*backdrop.get<UiRect>());
  backdrop.add<Image>().color = kBackdrop;

  Object& video = element("AdsVideo", root);
  video.get<UiRect>()->sizeDelta = kVideoSize;
  video.add<Image>();
  video_ = &video;
  for (int i = 0; i < kShapes; ++i) {
    Object& s = element("AdsShape" + std::to_string(i + 1), video);
    s.get<UiRect>()->sizeDelta = kShapeSize;
    s.add<Image>().color = hue(float(i) / kShapes, 0.8f, 1);
    shapes_.push_back(&s);
  }

  Object& title = element("AdsTitle", video);
  UiRect& tr = *title.get<UiRect>();
  // Anchored to the panel's top edge with the pivot at its own bottom, so the title stands above
  // the video.
  tr.anchorMin = tr.anchorMax = {0.5f, 1};
  tr.pivot = {0.5f, 0};
  tr.sizeDelta = {kVideoSize.x, 80};
  label(title, "Advertisement", kTitleSize, kText);

  Object& bar = element("AdsProgress", video);
  UiRect& br = *bar.get<UiRect>();
  br.anchorMin = {0, 0};
  // Spans the panel's width and, with the pivot at its top, hangs just below the bottom edge.
  br.anchorMax = {1, 0};
  br.pivot = {0.5f, 1};
  br.sizeDelta = {0, kBarHeight};
  Image& barImage = bar.add<Image>();
  barImage.color = kBar;
  barImage.fillMethod = ImageFill::Horizontal;
  barImage.setFillAmount(0);
  progress_ = &bar;

  Object& countdown = element("AdsCountdown", video);
  UiRect& cr = *countdown.get<UiRect>();
  cr.anchorMin = cr.anchorMax = {0.5f, 0};
  cr.pivot = {0.5f, 1};
  // The bar takes the first 14 pixels under the panel, so starting at 28 leaves a gap as high as
  // the bar.
  cr.anchoredPosition = {0, -2 * kBarHeight};
  cr.sizeDelta = {kVideoSize.x, 80};
  label(countdown, "", kCountdownSize, kText);
  countdown_ = &countdown;

  Object& skip = element("AdsSkip", root);
  UiRect& sr = *skip.get<UiRect>();
  sr.anchorMin = sr.anchorMax = sr.pivot = {1, 1};
  sr.anchoredPosition = kSkipMargin;
  sr.sizeDelta = kSkipSize;
  skip.add<Image>().color = kSkipFace;
  skip.add<Button>().addOnClick(std::move(onSkip));
  Object& skipText = element("AdsSkipText", skip);
  stretch(*skipText.get<UiRect>());
  label(skipText, "Skip", kSkipTextSize, kSkipText);
  // Hidden until update() is told that skipping is allowed.
  skip.setActive(false);
  skip_ = &skip;
}

AdsOverlay::~AdsOverlay() {
  if (Object* r = root_.get()) r->destroy();
}

void AdsOverlay::update(float elapsed, float duration, bool canSkip) {
  if (Object* v = video_.get()) v->get<Image>()->color = hue(elapsed / kHueSeconds, 0.6f, 0.35f);
  for (size_t i = 0; i < shapes_.size(); ++i) {
    Object* s = shapes_[i].get();
    if (!s) continue;
    float k = float(i + 1);
    // Each shape has its own speeds and phases, so they don't move in step: the first runs at 0.93
    // rad/s across and 1.27 rad/s up and down, the second at 1.16 and 1.44.
    float x = kDriftX * std::sin(elapsed * (0.7f + 0.23f * k) + k * kTwoPi / kShapes);
    float y = kDriftY * std::sin(elapsed * (1.1f + 0.17f * k) + k);
    s->get<UiRect>()->anchoredPosition = {x, y};
  }
  // A duration of zero shows a full bar instead of dividing by it.
  if (Object* p = progress_.get()) p->get<Image>()->setFillAmount(duration > 0 ? elapsed / duration : 1);
  if (Object* c = countdown_.get()) {
    // Rounded up, so 1.8 seconds left reads 2 and 0 appears only once the time is up; past the end
    // it stays 0.
    int left = int(std::ceil(std::max(0.0f, duration - elapsed)));
    c->get<Label>()->text = "Reward in " + std::to_string(left) + " s";
  }
  if (Object* s = skip_.get()) {
    if (s->activeSelf() != canSkip) s->setActive(canSkip);
  }
}

}  // namespace eng
