// Whole-picture transforms. Each returns a new image and carries the named
// points along, so composition by points keeps working on the result.
#pragma once

#include "image.h"

namespace art {

enum class Turn { None, Left, Right, Half };  // Left = a quarter turn anticlockwise

Image flipX(const Image& image);
Image flipY(const Image& image);
Image turn(const Image& image, Turn how);
Image scaleUp(const Image& image, int factor);
// Moves every pixel and point by (dx, dy) on the same canvas; what leaves it is lost.
Image shift(const Image& image, int dx, int dy);
// The part of the picture inside `area`, as a picture of that size.
Image crop(const Image& image, Rect area);
// A canvas of the new size with the old picture's bottom centre on the new bottom centre.
Image recanvas(const Image& image, int width, int height);
Image pad(const Image& image, int left, int top, int right, int bottom);

}  // namespace art
