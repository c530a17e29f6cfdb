// A frame's drawing as a list of what to draw, made first and drawn at the end of the frame.
// Graphics keeps the list of the frame last shown: a frame whose list is the same (the idle
// menu, a paused screen) is neither drawn nor presented again, for the window still shows
// it. Each picture is named by its texture and a version (a text label's texture made again
// at the same address is another version), so equal lists draw equal pixels.
//
// The world's target keeps its pixels between frames: when a frame draws into it just what
// the frame shown drew (a still world under a screen that changes: the loading bar, a pause
// panel), it is not drawn into again.
#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

namespace eng {

class ScaledCopies;

class DrawList {
 public:
  // Where the next commands draw: a target texture, or the window (nullptr).
  void target(SDL_Texture* texture, uint64_t version);
  void clear(SDL_Color color);
  void fillRects(const SDL_FRect* rects, int count, SDL_Color color, SDL_BlendMode blend);
  // A copy of all or part (`src`, may be null) of a texture; `mod` its colour and alpha
  // modulation. Turned or mirrored copies take the slower way only when they must.
  void copy(SDL_Texture* texture, uint64_t version, const SDL_Rect* src, const SDL_FRect& dest, SDL_Color mod,
            SDL_BlendMode blend, double angle = 0, const SDL_FPoint* pivot = nullptr, bool mirrored = false);
  void geometry(SDL_Texture* texture, uint64_t version, const std::vector<SDL_Vertex>& vertices,
                const std::vector<int>& indices, SDL_BlendMode blend);

  // Draws everything in order; the renderer ends drawing to the window. `scaled` (may be
  // null) gives pictures already scaled to the size they are copied at; `shown`, the list
  // drawn last, when the target textures still hold what it drew into them. Returns whether
  // a target was left as it was.
  bool drawOn(SDL_Renderer* renderer, ScaledCopies* scaled = nullptr, const DrawList* shown = nullptr) const;
  void reset();
  bool empty() const { return commands_.empty(); }
  bool operator==(const DrawList& other) const;

 private:
  enum class Kind : uint8_t { Target, Clear, Fill, Copy, CopyEx, Geometry };
  struct Command {
    Kind kind;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Color color{};
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    bool hasSrc = false, hasPivot = false, mirrored = false;
    SDL_Rect src{};
    SDL_FRect dest{};
    double angle = 0;
    SDL_FPoint pivot{};
    uint32_t first = 0, count = 0, firstIndex = 0, indexCount = 0;  // into rects_ or vertices_, indices_
  };
  static bool same(const Command& a, const Command& b);
  // Whether commands [from, to) draw the same as `o`'s at the same places, what they refer to
  // included.
  bool sameRun(const DrawList& o, size_t from, size_t to) const;
  // The end of the first run of commands into a target texture when it starts at `from`
  // (the target command), else `from`.
  size_t targetRunEnd(size_t from) const;
  void drawCopy(SDL_Renderer* r, const Command& c, ScaledCopies* scaled, SDL_Texture* drawingOn, SDL_Point size) const;

  std::vector<Command> commands_;
  std::vector<SDL_FRect> rects_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace eng
