// Derived looks made from a finished picture: grey, flattened, lying, rising
// out of the ground, outlined, and closed inside a bubble. They work on the
// picture's opaque content, so they fit any figure on any canvas.
#pragma once

#include "image.h"
#include "palette.h"

namespace art {

Image greyed(const Image& image, const Palette& palette);
Image silhouette(const Image& image, std::uint8_t colour);
Image recoloured(const Image& image, const ColourMap& map);
// Squeezes the content to `percent` of its height, keeping its bottom row.
Image squashed(const Image& image, int percent);
// Lays the content on its back: a quarter turn anticlockwise, resting on the
// row the content stood on, centred where it stood.
Image lyingDown(const Image& image);
// Only the top `percent` of the content, sunk so that it ends on the row the
// content stood on: a figure coming up out of the ground.
Image risen(const Image& image, int percent);
// A one-pixel line of `colour` round the opaque content (four-neighbour).
Image outlined(const Image& image, std::uint8_t colour);

// Twice the size with the corners of diagonal edges filled in (the EPX /
// Scale2x rule), so a big figure made from a small one is not just blocky.
Image smoothDoubled(const Image& image);
// Where an outline of `colour` came out two pixels thick, drops its outer
// layer: pixels of `colour` that touch transparency and nothing but `colour`.
Image thinnedOutline(const Image& image, std::uint8_t colour);

struct BubbleLook {
  std::uint8_t fill = 0, rim = 0, light = 0, shine = 0;
};
// The palette's bubble colours: "bubble_fill", "bubble_rim", ... with the
// prefix "red_" for the warning bubble.
BubbleLook bubbleLook(const Palette& palette, bool red, const Origin& at);
// The content centred in a bubble; diameter 0 fits the bubble to the content.
Image bubbled(const Image& image, const BubbleLook& look, int diameter);
int bubbleDiameterFor(const Image& image);

}  // namespace art
