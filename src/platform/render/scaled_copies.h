// Pictures kept at the size they are drawn, for SDL's software renderer.
//
// The software renderer scales a picture pixel by pixel every time it copies it: a level's
// tiles, sprites and backdrops are drawn at two or three target pixels per art pixel, and
// the screen UI's pictures at the window's size, so most of a frame went into scaling the
// same pictures to the same sizes again. A picture drawn at one size again and again is
// scaled once into a texture of that size (nearest, as the copy would), and from then on
// copied one pixel to one pixel, which SDL does several times faster.
//
// The pixels come out the same. A copy that reaches past the edge of what it is drawn on is
// scaled by SDL itself first into a picture of its size in the picture's own format, then
// copied one to one; kept in that format, any picture draws the same pixels that way. A copy
// wholly inside is scaled and blended in one pass, by other arithmetic than a one-to-one
// copy for half see-through pixels, so there only pictures whose every pixel is opaque or
// clear are kept (the two ways agree exactly on those). A size wholly inside must be asked
// for a few times before it is kept, so a picture growing or shrinking (a bubble, a popping
// button) is not scaled twice per frame; one past an edge is kept at once, SDL scaling it
// into a picture of its own anyway. The world's target is kept scaled to the window while
// it holds the same pixels (a still world under a changing screen: the loading bar) and is
// scaled again into the same memory when it changes. Sizes not drawn for a few seconds are
// let go, and the whole is held to a budget of pixels.
#pragma once

#include <cstdint>
#include <unordered_map>

#include <SDL.h>

namespace eng {

class ScaledCopies {
 public:
  // `format`: the pixel format of what is drawn on (the window's; the world's target takes it).
  ScaledCopies(SDL_Renderer* renderer, uint32_t format);
  ~ScaledCopies();
  ScaledCopies(const ScaledCopies&) = delete;
  ScaledCopies& operator=(const ScaledCopies&) = delete;

  // A picture that may be kept scaled (not a texture that is drawn into or remade).
  // `sharpEdged`: every pixel opaque or clear; `opaque`: every pixel opaque.
  void allow(SDL_Texture* picture, bool sharpEdged, bool opaque);
  // A texture drawn into (the world's target): its copies past an edge are kept while it
  // holds the same pixels, and scaled again into the same memory after `changed`.
  void allowChanging(SDL_Texture* target);
  void changed(SDL_Texture* target);
  // A texture about to be destroyed: its copies go with it.
  void forget(SDL_Texture* texture);
  // `picture`'s `src` part (nullptr: all of it) already scaled to w x h, or nullptr when it
  // is not kept (yet). `clipped`: the copy reaches past the edge of what it is drawn on.
  // `drawingOn` is the renderer's target, put back after a scaling.
  SDL_Texture* find(SDL_Texture* picture, const SDL_Rect* src, int w, int h, bool clipped, SDL_Texture* drawingOn);
  // Once a frame: lets go of the sizes not drawn for a while.
  void endFrame();

  // How many scaled copies are kept.
  size_t kept() const;
  int64_t keptPixels() const { return pixels_; }

 private:
  struct Key {
    SDL_Texture* picture;
    SDL_Rect src;
    int w, h;
    bool operator==(const Key& o) const {
      return picture == o.picture && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w && src.h == o.src.h &&
             w == o.w && h == o.h;
    }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Kind {
    bool sharpEdged, opaque;
  };
  struct Copy {
    SDL_Texture* texture = nullptr;  // nullptr until asked for often enough
    int asked = 0;
    bool stale = false;  // its texture has changed since it was scaled
    uint64_t lastFrame = 0;
  };
  void drawScaled(SDL_Texture* picture, const SDL_Rect& src, SDL_Texture* into, SDL_Texture* drawingOn);
  void release(const Key& key, Copy& copy);

  SDL_Renderer* renderer_;
  uint32_t opaqueFormat_, clearFormat_;
  std::unordered_map<SDL_Texture*, Kind> allowed_;
  std::unordered_map<Key, Copy, KeyHash> copies_;
  int64_t pixels_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace eng
