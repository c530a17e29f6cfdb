/*
 * Works out where screen elements lie, as a box in the element's own frame plus a scale and offset
 * to canvas space. The canvas first fixes the window pixels per reference pixel; placeOnCanvas
 * then goes down from it, passing each placement to placeChild as the parent of the next. Scale
 * gathers in the mapping and not in the boxes, so a scaled parent carries its children with it.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/ui.h"
#include "platform/world.h"

namespace eng {

namespace {
// A y rotation this close to 180 degrees (or -180) counts as a mirror.
constexpr float kMirrorToleranceDegrees = 1.0f;

bool mirroredByRotation(const Object& o) {
  // The sign and whole turns drop out: -180 and 540 both come out as 180.
  float y = std::fmod(std::fabs(o.localRotation().y), 360.0f);
  return std::fabs(y - 180.0f) < kMirrorToleranceDegrees;
}
}  // namespace

UiBox UiXform::apply(const UiBox& b) const {
  Vec2 a = apply(b.min), c = apply(b.max);
  return {{std::min(a.x, c.x), std::min(a.y, c.y)}, {std::max(a.x, c.x), std::max(a.y, c.y)}};
}

float Canvas::scaleFor(Vec2 window) const {
  // Falling back to 1 also keeps boxFor from dividing by zero.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || window.x <= 0 || window.y <= 0) return 1;
  if (expand) return std::min(window.x / referenceResolution.x, window.y / referenceResolution.y);
  float logWidth = std::log2(window.x / referenceResolution.x);
  float logHeight = std::log2(window.y / referenceResolution.y);
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms lets opposite ratios cancel: at match 0.5, twice the width and half the
  // height give 2^(1 + (-1 - 1) * 0.5) = 1.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

UiBox Canvas::boxFor(Vec2 window) const {
  float s = scaleFor(window);
  return {{0, 0}, {window.x / s, window.y / s}};
}

void Canvas::onEnable() {
  if (Ui* ui = world().system<Ui>()) ui->addCanvas(*this);
}

void Canvas::onDisable() {
  if (Ui* ui = world().system<Ui>()) ui->removeCanvas(*this);
}

UiBox UiRect::layoutIn(const UiBox& parent) const {
  Vec2 lo = parent.at(anchorMin), hi = parent.at(anchorMax);
  // With anchors at 0 and 1, a parent 200 wide and a sizeDelta of -20 give 180.
  Vec2 size = (hi - lo) + sizeDelta;
  Vec2 reference{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
  Vec2 pivotAt = reference + anchoredPosition;
  Vec2 min{pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y};
  return {min, min + size};
}

Canvas* canvasOf(const Object& o) {
  for (const Object* p = &o; p; p = p->parent())
    if (Canvas* c = p->get<Canvas>()) return c;
  return nullptr;
}

UiPlacement placeChild(const UiPlacement& parent, const Object& child) {
  const UiRect* rect = child.get<UiRect>();
  UiBox box = rect ? rect->layoutIn(parent.box) : parent.box;
  Vec2 move = child.localPosition().xy();
  Vec3 s = child.localScale();
  Vec2 scale{mirroredByRotation(child) ? -s.x : s.x, s.y};
  if (const Image* image = child.get<Image>()) {
    move += image->animatedOffset();
    scale = {scale.x * image->animatedScale().x, scale.y * image->animatedScale().y};
  }
  box = {box.min + move, box.max + move};
  Vec2 pivot = rect ? rect->pivot : Vec2{0.5f, 0.5f};
  Vec2 pivotAt = box.at(pivot);
  // Scale about the pivot: p -> pivot + (p - pivot) * scale.
  UiXform own{scale, {pivotAt.x - pivotAt.x * scale.x, pivotAt.y - pivotAt.y * scale.y}};
  // The element's own scale applies first and the parent's mapping second; swapped, the pivot
  // would be taken in the wrong space.
  return {box, parent.toCanvas.after(own)};
}

UiPlacement placeOnCanvas(const Object& canvas, const UiBox& canvasBox, const Object& o) {
  std::vector<const Object*> chain;
  for (const Object* p = &o; p && p != &canvas; p = p->parent()) chain.push_back(p);
  UiPlacement at{canvasBox, {}};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) at = placeChild(at, **it);
  return at;
}

}  // namespace eng
