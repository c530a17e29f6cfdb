/*
 * Maps grid cells to world boxes and draws the pieces that can reach the view. Enabling registers
 * the layer with Graphics; drawInWorld then gets the picture from loadedPicture, the cells to walk
 * from visibleCells and each index from pieceAt. World y runs up while rows run down, so row
 * offsets are subtracted from the corner.
 */
#include "platform/tilemap/tile_layer.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/object.h"
#include "platform/world.h"

namespace eng {

namespace {
constexpr float kPixelsPerUnit = Graphics::kPixelsPerUnit;
}  // namespace

int TileLayer::pieceAt(int column, int row) const {
  if (column < 0 || row < 0 || column >= width || row >= height) return -1;
  // Widened before multiplying, so a large grid cannot overflow int. `tiles` may be shorter than
  // the grid; the cells it lacks read as empty.
  size_t i = size_t(row) * size_t(width) + size_t(column);
  return i < tiles.size() ? tiles[i] : -1;
}

Rect TileLayer::pieceBounds(int column, int row) const {
  Vec2 corner = object().position().xy();
  float left = corner.x + float(column * cellWidth) / kPixelsPerUnit;
  // row + 1 gives the cell's bottom edge: with 32 pixel cells, row 0 ends one unit below the
  // corner.
  float bottom = corner.y - float((row + 1) * cellHeight) / kPixelsPerUnit;
  Vec2 half{float(pieceWidth) / kPixelsPerUnit / 2, float(pieceHeight) / kPixelsPerUnit / 2};
  return {{left + half.x, bottom + half.y}, half};
}

Rect TileLayer::bounds() const {
  Vec2 corner = object().position().xy();
  Vec2 half{float(width * cellWidth) / kPixelsPerUnit / 2, float(height * cellHeight) / kPixelsPerUnit / 2};
  return {{corner.x + half.x, corner.y - half.y}, half};
}

const Picture* TileLayer::loadedPicture() const {
  if (picture.path.empty()) return nullptr;
  // setPicture changes only the path, so comparing it here is what makes a new picture load at the
  // next draw.
  if (!cached || cachedPath != picture.path) {
    Graphics* g = world().system<Graphics>();
    if (!g) return nullptr;
    cached = &g->picture(picture.path);
    cachedPath = picture.path;
  }
  return cached;
}

TileLayer::CellRange TileLayer::visibleCells(Vec2 viewTopLeft, Vec2 viewSize) const {
  Vec2 corner = object().drawPosition();
  float cw = float(cellWidth) / kPixelsPerUnit, ch = float(cellHeight) / kPixelsPerUnit;
  float pw = float(pieceWidth) / kPixelsPerUnit, ph = float(pieceHeight) / kPixelsPerUnit;
  // Pieces reach right and up from their cell's bottom-left corner; one cell more on each
  // side keeps rounding from dropping an edge.
  int firstColumn = int(std::floor((viewTopLeft.x - corner.x - pw) / cw)) - 1;
  int lastColumn = int(std::floor((viewTopLeft.x + viewSize.x - corner.x) / cw)) + 1;
  int firstRow = int(std::floor((corner.y - viewTopLeft.y) / ch)) - 1;
  // A piece taller than its cell reaches up into the view from rows below it, hence the added ph.
  int lastRow = int(std::floor((corner.y + ph - (viewTopLeft.y - viewSize.y)) / ch)) + 1;
  // A view beside the grid leaves first above last, and the drawing loops then do nothing.
  return {std::max(firstColumn, 0), std::min(lastColumn, width - 1), std::max(firstRow, 0), std::min(lastRow, height - 1)};
}

void TileLayer::drawInWorld(Graphics& g, float scale, Vec2 viewTopLeft, Vec2 limit) const {
  const Picture* p = loadedPicture();
  // Zero columns or cell sizes would divide by zero below and in visibleCells.
  if (!p || !p->texture || color.a <= 0 || columns < 1 || cellWidth < 1 || cellHeight < 1) return;
  Vec2 corner = object().drawPosition();
  CellRange cells = visibleCells(viewTopLeft, {limit.x / scale, limit.y / scale});
  float unit = scale / kPixelsPerUnit;  // target pixels per picture pixel
  for (int row = cells.firstRow; row <= cells.lastRow; ++row) {
    for (int column = cells.firstColumn; column <= cells.lastColumn; ++column) {
      int piece = pieceAt(column, row);
      if (piece < 0) continue;
      SDL_Rect src{margin + (piece % columns) * (pieceWidth + spacing), margin + (piece / columns) * (pieceHeight + spacing),
                   pieceWidth, pieceHeight};
      // Edges from whole cell numbers, so neighbouring pieces meet without a seam.
      float left = (corner.x - viewTopLeft.x) * scale + float(column * cellWidth) * unit;
      float bottom = (viewTopLeft.y - corner.y) * scale + float((row + 1) * cellHeight) * unit;
      SDL_FRect dest{left, bottom - float(pieceHeight) * unit, float(pieceWidth) * unit, float(pieceHeight) * unit};
      g.copyPart(*p, src, dest, color);
    }
  }
}

void TileLayer::onEnable() {
  Graphics* g = world().system<Graphics>();
  if (!g) return;
  // Taken once and kept through onDisable, so a layer shown again keeps its place among equals.
  if (!order) order = g->nextDrawOrder();
  g->add(*this);
}

void TileLayer::onDisable() {
  if (Graphics* g = world().system<Graphics>()) g->remove(*this);
}

}  // namespace eng
