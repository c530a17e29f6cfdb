// Solid cells of a tile grid merged into few boxes, so a floor of many tiles is one
// collider (no seams for a walking body to catch on, few shapes for the physics).
#pragma once

#include <functional>
#include <vector>

namespace eng {

// A box in pixels from the grid's top-left corner, y down.
struct SolidBox {
  int left = 0, top = 0, width = 0, height = 0;
  constexpr bool operator==(const SolidBox&) const = default;
};

// Each row's runs of neighbouring cells with the same solid height become one box; a run
// of full cells joins the box of the same columns in the row above. `solidHeight(column,
// row)` is the height in pixels of a cell's solid part standing on the cell's bottom: 0
// for none, at most cellHeight. Boxes come in the order of their top rows, then left.
std::vector<SolidBox> mergeSolidCells(int width, int height, int cellWidth, int cellHeight,
                                      const std::function<int(int column, int row)>& solidHeight);

}  // namespace eng
