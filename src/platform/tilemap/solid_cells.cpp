/*
 * Walks the grid row by row, cuts each row into runs of equal clamped height, and grows the box
 * above when a full run spans exactly the same columns.
 */
#include "platform/tilemap/solid_cells.h"

#include <algorithm>
#include <map>
#include <utility>

namespace eng {

std::vector<SolidBox> mergeSolidCells(int width, int height, int cellWidth, int cellHeight,
                                      const std::function<int(int column, int row)>& solidHeight) {
  std::vector<SolidBox> boxes;
  // Boxes of full cells that the next row may extend, by their first and last column.
  std::map<std::pair<int, int>, size_t> open;
  for (int row = 0; row < height; ++row) {
    std::map<std::pair<int, int>, size_t> nextOpen;
    int column = 0;
    while (column < width) {
      int h = std::clamp(solidHeight(column, row), 0, cellHeight);
      int end = column + 1;
      while (end < width && std::clamp(solidHeight(end, row), 0, cellHeight) == h) ++end;
      if (h > 0) {
        std::pair<int, int> span{column, end - 1};
        auto above = open.find(span);
        if (h == cellHeight && above != open.end()) {
          boxes[above->second].height += cellHeight;
          nextOpen[span] = above->second;
        } else {
          // The solid part stands on the cell's bottom: in row 2, with cellHeight 32 and h 8, the
          // top is 64 + 32 - 8 = 88.
          boxes.push_back({column * cellWidth, row * cellHeight + cellHeight - h, (end - column) * cellWidth, h});
          if (h == cellHeight) nextOpen[span] = boxes.size() - 1;
        }
      }
      column = end;
    }
    // Spans missing from this row drop out, so a gap ends a box.
    open = std::move(nextOpen);
  }
  return boxes;
}

}  // namespace eng
