/*
 * Records drawing as a flat list of commands that can be compared with another list and played on
 * an SDL renderer. Rectangles, vertices and indices sit in shared arrays, where a command keeps
 * only its first position and count. While playing, a whole run of commands into one target
 * texture is skipped when the list shown before has an identical run at the same position.
 * Textures are compared by pointer and version, so new contents in the same texture are noticed
 * through the version.
 */
#include "platform/render/draw_list.h"

#include "platform/render/scaled_copies.h"

#include <algorithm>
#include <cstring>

namespace eng {

namespace {
bool sameBytes(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }
bool sameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool sameRect(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

template <class T>
bool sameItems(const std::vector<T>& a, const std::vector<T>& b) {
  // An empty vector's data() may be null, which memcmp must not be given even for zero bytes.
  return a.size() == b.size() && (a.empty() || sameBytes(a.data(), b.data(), a.size() * sizeof(T)));
}
}  // namespace

void DrawList::target(SDL_Texture* texture, uint64_t version) {
  commands_.push_back({.kind = Kind::Target, .texture = texture, .version = version});
}

void DrawList::clear(SDL_Color color) { commands_.push_back({.kind = Kind::Clear, .color = color}); }

void DrawList::fillRects(const SDL_FRect* rects, int count, SDL_Color color, SDL_BlendMode blend) {
  if (count <= 0) return;
  Command c{.kind = Kind::Fill, .blend = blend, .color = color};
  // Taken before the insert: with 10 rectangles stored, a fill of 3 gets first 10 and count 3. A
  // position stays valid when the vector grows and moves, unlike a pointer.
  c.first = uint32_t(rects_.size());
  c.count = uint32_t(count);
  rects_.insert(rects_.end(), rects, rects + count);
  commands_.push_back(c);
}

void DrawList::copy(SDL_Texture* texture, uint64_t version, const SDL_Rect* src, const SDL_FRect& dest, SDL_Color mod,
                    SDL_BlendMode blend, double angle, const SDL_FPoint* pivot, bool mirrored) {
  // Only the plain kind can be swapped for a ready scaled copy in drawCopy. Angle, mirroring and
  // pivot are stored for CopyEx alone, so a pivot passed with angle 0 does not make otherwise
  // equal copies differ.
  Command c{.kind = angle == 0 && !mirrored ? Kind::Copy : Kind::CopyEx, .blend = blend, .color = mod,
            .texture = texture, .version = version};
  if (src) {
    c.hasSrc = true;
    c.src = *src;
  }
  c.dest = dest;
  if (c.kind == Kind::CopyEx) {
    c.angle = angle;
    c.mirrored = mirrored;
    if (pivot) {
      c.hasPivot = true;
      c.pivot = *pivot;
    }
  }
  commands_.push_back(c);
}

void DrawList::geometry(SDL_Texture* texture, uint64_t version, const std::vector<SDL_Vertex>& vertices,
                        const std::vector<int>& indices, SDL_BlendMode blend) {
  Command c{.kind = Kind::Geometry, .blend = blend, .texture = texture, .version = version};
  // Indices stay relative to this command's own first vertex. They need no shifting, because
  // drawOn passes a vertex pointer already moved on by `first`.
  c.first = uint32_t(vertices_.size());
  c.count = uint32_t(vertices.size());
  c.firstIndex = uint32_t(indices_.size());
  c.indexCount = uint32_t(indices.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  indices_.insert(indices_.end(), indices.begin(), indices.end());
  commands_.push_back(c);
}

namespace {
SDL_Point sizeOf(SDL_Renderer* r, SDL_Texture* target) {
  SDL_Point size{0, 0};
  if (target)
    SDL_QueryTexture(target, nullptr, nullptr, &size.x, &size.y);
  else
    SDL_GetRendererOutputSize(r, &size.x, &size.y);
  return size;
}
}  // namespace

// `shown` must be the list whose pixels the target textures still hold; with null everything is
// drawn. The result is true when at least one run was skipped. The renderer is left drawing on its
// default target.
bool DrawList::drawOn(SDL_Renderer* r, ScaledCopies* scaled, const DrawList* shown) const {
  bool kept = false;
  SDL_Texture* drawingOn = nullptr;
  SDL_Point size = sizeOf(r, nullptr);
  for (size_t i = 0; i < commands_.size(); ++i) {
    const Command& c = commands_[i];
    switch (c.kind) {
      case Kind::Target: {
        // A switch to the default target gives end == i, so what follows it is always drawn.
        size_t end = targetRunEnd(i);
        if (shown && end > i && sameRun(*shown, i, end)) {
          // The loop's increment then lands on `end`, which is the next Target command or the end
          // of the list, so no command is drawn on a stale target.
          i = end - 1;  // the target holds these pixels already
          kept = true;
          break;
        }
        SDL_SetRenderTarget(r, c.texture);
        // Reported only for a target that is really redrawn, since a skipped run leaves its pixels
        // unchanged.
        if (scaled && c.texture) scaled->changed(c.texture);
        drawingOn = c.texture;
        size = sizeOf(r, c.texture);
        break;
      }
      case Kind::Clear:
        SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderClear(r);
        break;
      case Kind::Fill:
        SDL_SetRenderDrawBlendMode(r, c.blend);
        SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRectsF(r, rects_.data() + c.first, int(c.count));
        break;
      case Kind::Copy:
      case Kind::CopyEx: drawCopy(r, c, scaled, drawingOn, size); break;
      case Kind::Geometry:
        SDL_SetTextureBlendMode(c.texture, c.blend);
        SDL_RenderGeometry(r, c.texture, vertices_.data() + c.first, int(c.count), indices_.data() + c.firstIndex,
                           int(c.indexCount));
        break;
    }
  }
  SDL_SetRenderTarget(r, nullptr);
  return kept;
}

void DrawList::drawCopy(SDL_Renderer* r, const Command& c, ScaledCopies* scaled, SDL_Texture* drawingOn,
                        SDL_Point size) const {
  SDL_Texture* texture = c.texture;
  const SDL_Rect* src = c.hasSrc ? &c.src : nullptr;
  SDL_FRect dest = c.dest;
  // The software renderer places a copy on whole pixels by dropping the fractions.
  int x = int(dest.x), y = int(dest.y), w = int(dest.w), h = int(dest.h);
  if (scaled && c.kind == Kind::Copy) {
    // True when the whole-pixel box leaves the target: x 630 with width 20 ends at 650 on a target
    // 640 wide.
    bool clipped = x < 0 || y < 0 || x + w > size.x || y + h > size.y;
    if (SDL_Texture* ready = scaled->find(texture, src, w, h, clipped, drawingOn)) {
      texture = ready;
      // The replacement is drawn whole, so the source rectangle no longer applies, and the
      // whole-number size matches the one asked for.
      src = nullptr;
      dest.w = float(w);
      dest.h = float(h);
    }
  }
  // SDL keeps these settings on the texture, so values from an earlier draw would carry over. They
  // are set after the swap to reach the texture actually drawn.
  SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
  SDL_SetTextureAlphaMod(texture, c.color.a);
  SDL_SetTextureBlendMode(texture, c.blend);
  if (c.kind == Kind::Copy) {
    SDL_RenderCopyF(r, texture, src, &dest);
  } else {
    SDL_RenderCopyExF(r, texture, src, &dest, c.angle, c.hasPivot ? &c.pivot : nullptr,
                      c.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  }
}

// Returns `from` itself when no run into a texture starts there. For Target, Clear, Copy, Target,
// starting at 0 gives 3.
size_t DrawList::targetRunEnd(size_t from) const {
  if (commands_[from].kind != Kind::Target || !commands_[from].texture) return from;
  for (size_t i = from + 1; i < commands_.size(); ++i)
    if (commands_[i].kind == Kind::Target) return i;
  return commands_.size();
}

// The size test comes first because targetRunEnd indexes the other list at `from`. Runs are
// compared position by position, so the same commands moved along by one count as changed.
bool DrawList::sameRun(const DrawList& o, size_t from, size_t to) const {
  // The other run must end where this one does: one that drew more into the target (a
  // picture gone since) left pixels there that this frame does not draw.
  if (o.commands_.size() < to || o.targetRunEnd(from) != to) return false;
  for (size_t i = from; i < to; ++i) {
    const Command& a = commands_[i];
    const Command& b = o.commands_[i];
    if (a.kind != b.kind) return false;
    // What a fill or a geometry refers to may sit elsewhere in the other list's arrays.
    if (a.kind == Kind::Fill) {
      if (a.count != b.count || !sameBytes(&rects_[a.first], &o.rects_[b.first], a.count * sizeof(SDL_FRect)))
        return false;
      Command x = a, y = b;
      // The rectangles have been compared by content, so their positions are blanked before
      // comparing the rest: the same fill may start at 4 in one list and at 9 in the other.
      x.first = y.first = 0;
      if (!same(x, y)) return false;
    } else if (a.kind == Kind::Geometry) {
      if (a.count != b.count || a.indexCount != b.indexCount ||
          !sameBytes(&vertices_[a.first], &o.vertices_[b.first], a.count * sizeof(SDL_Vertex)) ||
          !sameBytes(&indices_[a.firstIndex], &o.indices_[b.firstIndex], a.indexCount * sizeof(int)))
        return false;
      Command x = a, y = b;
      x.first = y.first = x.firstIndex = y.firstIndex = 0;
      if (!same(x, y)) return false;
    } else if (!same(a, b)) {
      return false;
    }
  }
  return true;
}

// The arrays are emptied together because commands hold positions in them. clear() keeps the
// vectors' capacity for the next recording.
void DrawList::reset() {
  commands_.clear();
  rects_.clear();
  vertices_.clear();
  indices_.clear();
}

// Positions are compared as plain numbers, so a match means equal contents only if the arrays are
// equal or the caller has compared the contents and blanked the positions.
bool DrawList::same(const Command& a, const Command& b) {
  if (a.kind != b.kind || a.blend != b.blend || !sameColor(a.color, b.color) || a.texture != b.texture ||
      a.version != b.version || a.hasSrc != b.hasSrc || a.hasPivot != b.hasPivot || a.mirrored != b.mirrored ||
      !sameRect(a.dest, b.dest) || a.angle != b.angle || a.first != b.first || a.count != b.count ||
      a.firstIndex != b.firstIndex || a.indexCount != b.indexCount)
    return false;
  if (a.hasSrc && !sameBytes(&a.src, &b.src, sizeof a.src)) return false;
  return !a.hasPivot || (a.pivot.x == b.pivot.x && a.pivot.y == b.pivot.y);
}

bool DrawList::operator==(const DrawList& o) const {
  // Equal arrays make equal positions in the commands mean equal contents. The size test also
  // keeps std::equal below within the other list.
  if (commands_.size() != o.commands_.size() || !sameItems(rects_, o.rects_) || !sameItems(indices_, o.indices_) ||
      !sameItems(vertices_, o.vertices_))
    return false;
  return std::equal(commands_.begin(), commands_.end(), o.commands_.begin(), same);
}

}  // namespace eng
