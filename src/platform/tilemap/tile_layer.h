// TileLayer: a whole grid of tiles drawn from one picture by one component (a tile layer of
// a map, or the part of it that uses one tileset picture), instead of an object per tile.
//
// The object's position is the top-left corner of cell (0, 0); columns run right and rows
// run down, each cell cellWidth x cellHeight pixels at 32 pixels per world unit. A cell
// holds the index of a piece of the picture (row by row across `columns` pieces of
// pieceWidth x pieceHeight, after `margin` and with `spacing` between them), or -1 when
// empty. A piece is drawn with its bottom-left corner on its cell's bottom-left corner, so
// pieces larger or smaller than a cell stand on it as the map editor shows them. The
// object's rotation and scale are not applied: a layer is drawn upright at its size.
//
// It joins the drawing like a sprite while it runs (hiding the object or disabling the
// component stops it being drawn) and is drawn among the sprites by sortingOrder, then by
// the order first shown. An Animator on its object plays picture clips on it (every cell
// shows the clip's frame: rolling water) and fades it; clip offsets and scales do not
// apply to a grid.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/render/animated_target.h"
#include "platform/render/graphics.h"
#include "platform/render/picture.h"

namespace eng {

class TileLayer final : public Component, public WorldDrawable, public AnimatedTarget {
 public:
  PictureRef picture;
  int columns = 1;
  int pieceWidth = 32, pieceHeight = 32;
  int margin = 0, spacing = 0;
  int cellWidth = 32, cellHeight = 32;
  int width = 0, height = 0;  // cells
  std::vector<int> tiles;     // width x height piece indices, row by row from the top; -1 empty
  int sortingOrder = 0;
  Color color;

  template <class C>
  static void describe(ClassInfo<C>& c) {
    c.field("picture", &C::picture, "resource path of the tileset picture");
    c.field("columns", &C::columns, "pieces in a row of the picture");
    c.field("pieceWidth", &C::pieceWidth, "pixels");
    c.field("pieceHeight", &C::pieceHeight, "pixels");
    c.field("margin", &C::margin, "pixels round the pieces in the picture");
    c.field("spacing", &C::spacing, "pixels between pieces in the picture");
    c.field("cellWidth", &C::cellWidth, "pixels of a cell of the grid");
    c.field("cellHeight", &C::cellHeight, "pixels of a cell of the grid");
    c.field("width", &C::width, "cells across");
    c.field("height", &C::height, "cells down");
    c.field("tiles", &C::tiles, "piece index per cell, row by row from the top, -1 for none");
    c.field("sortingOrder", &C::sortingOrder, "drawing order among sprites; higher is drawn above");
    c.field("color", &C::color, "tint and opacity");
  }

  // The piece a cell shows, -1 for none (also outside the grid).
  int pieceAt(int column, int row) const;
  // The world box a cell's piece covers (rotation and scale of the object not applied).
  Rect pieceBounds(int column, int row) const;
  // The world box of the whole grid.
  Rect bounds() const;
  bool shown() const { return running(); }

  // AnimatedTarget
  void setPicture(const std::string& path) override { picture.path = path; }
  void setAlpha(float a) override { color.a = a; }
  float alpha() const override { return color.a; }
  void setAnimatedOffset(Vec2) override {}
  void setAnimatedScale(Vec2) override {}

  // WorldDrawable
  int drawingSortingOrder() const override { return sortingOrder; }
  uint64_t drawingFirstShown() const override { return order; }
  void drawInWorld(Graphics& g, float scale, Vec2 viewTopLeft, Vec2 limit) const override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  struct CellRange {
    int firstColumn, lastColumn, firstRow, lastRow;
  };
  CellRange visibleCells(Vec2 viewTopLeft, Vec2 viewSize) const;
  const Picture* loadedPicture() const;

  mutable const Picture* cached = nullptr;
  mutable std::string cachedPath;
  uint64_t order = 0;
};

}  // namespace eng
