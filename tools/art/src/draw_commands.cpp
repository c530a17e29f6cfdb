// Commands that draw onto the canvas: pieces, points, shapes, skies, hills,
// texture and text.
#include <algorithm>
#include <vector>

#include "command_table.h"
#include "draw.h"
#include "transform.h"

namespace art {
namespace {

// This value is compared with the piece name in put before images is asked, so a piece of this
// name could never be drawn.
constexpr const char* kSkip = "-";  // `put - ...` draws nothing: an empty slot of a template

// Corner and size are read in two separate statements, which fixes their order in the source line:
// the corner comes first.
Rect area(Args& args) {
  Point at = args.pair("corner X,Y");
  Point size = args.size("size WxH");
  return {at.x, at.y, size.x, size.y};
}

// The choice depends on whether anything is left to read, so callers take their other arguments
// first and the area last.
Rect areaOrWhole(Args& args, const Canvas& canvas) {
  if (!args.more()) return {0, 0, canvas.image.width, canvas.image.height};
  return area(args);
}

// The piece as it will be drawn: colours swapped, then mirrored, then turned.
Image prepared(const Image& piece, Args& args) {
  // Work on a copy, because the piece belongs to the image source and may be drawn again with
  // other options.
  Image out = piece;
  if (args.has("map")) {
    ColourMap map = args.colourMap(args.option("map", ""));
    for (auto& px : out.pixels) px = map[px];
  }
  // Mirroring before turning matters, since the two do not commute: flipx followed by rotl gives a
  // different picture from rotl followed by flipx. Several turns add up, so rotl together with
  // rotr cancels out.
  if (args.flag("flipx")) out = flipX(out);
  if (args.flag("flipy")) out = flipY(out);
  if (args.flag("rotl")) out = turn(out, Turn::Left);
  if (args.flag("rotr")) out = turn(out, Turn::Right);
  if (args.flag("rot180")) out = turn(out, Turn::Half);
  return out;
}

// Draws one piece with its anchor at the given position. With a label, it also records where the
// piece's points landed on the canvas, so that later commands can be given positions through
// canvas.labels.
void put(Args& args, Canvas& canvas, const Palette&, const ImageSource& images) {
  std::string name = args.word("piece name");
  Point at = args.position(canvas.labels);
  std::string label = args.after("as");
  // An empty slot still reads the same option and flags as a drawn piece, then drops their values.
  // It returns before the label is touched, so an earlier label of that name keeps its points.
  if (name == kSkip) {
    args.option("map", "");
    for (const char* f : {"flipx", "flipy", "rotl", "rotr", "rot180", "centre", "foot"}) args.flag(f);
    return;
  }
  Image piece = prepared(images(name, args.origin()), args);
  // The anchor is replaced after the piece was prepared, so it is measured on the turned size. A
  // 5x7 piece gets (2,3) for centre and (2,6) for foot; with both flags, foot wins because it is
  // written last.
  if (args.flag("centre")) piece.points["anchor"] = {piece.width / 2, piece.height / 2};
  if (args.flag("foot")) piece.points["anchor"] = {piece.width / 2, piece.height - 1};
  paste(canvas.image, piece, at, identityMap());
  if (label.empty()) return;
  // Without an anchor point this is (0,0), the same fallback that paste uses, so labels and pixels
  // stay in step.
  Point anchor = piece.anchor();
  auto& points = canvas.labels[label];
  // A reused label starts afresh; otherwise points of the previous piece would remain beside the
  // new ones.
  points.clear();
  // Piece coordinates become canvas coordinates by the shift paste used. With the anchor at (8,15)
  // and the piece put at (20,30), a point at (8,4) is recorded at (20,19).
  for (const auto& [point, where] : piece.points)
    points[point] = {where.x - anchor.x + at.x, where.y - anchor.y + at.y};
}

// Names a spot on the canvas image itself, not in the labels. A point called "anchor" becomes the
// spot by which paste places this picture, and naming a point twice keeps the later position.
void point(Args& args, Canvas& canvas, const Palette&, const ImageSource&) {
  std::string name = args.word("point name");
  canvas.image.points[name] = args.position(canvas.labels);
}

void fill(Args& args, Canvas& canvas, const Palette&, const ImageSource&) {
  fillRect(canvas.image, {0, 0, canvas.image.width, canvas.image.height}, args.colour("colour"));
}

void rect(Args& args, Canvas& canvas, const Palette&, const ImageSource&) {
  // The colour is read in its own statement because C++ does not fix the order in which call
  // arguments are evaluated; reading both inside the call could swap colour and area.
  std::uint8_t colour = args.colour("colour");
  fillRect(canvas.image, area(args), colour);
}

void box(Args& args, Canvas& canvas, const Palette&, const ImageSource&) {
  std::uint8_t colour = args.colour("colour");
  strokeRect(canvas.image, area(args), colour);
}

void clear(Args& args, Canvas& canvas, const Palette&, const ImageSource&) {
  // Index 0 is transparent, so this erases the area instead of painting it.
  fillRect(canvas.image, area(args), 0);
}

void line(Args& args, Canvas& canvas, const Palette&, const ImageSource&) {
  std::uint8_t colour = args.colour("colour");
  // Both ends are read into locals one after the other, so that from and to cannot be exchanged by
  // argument evaluation order.
  Point from = args.position(canvas.labels);
  Point to = args.position(canvas.labels);
  drawLine(canvas.image, from, to, colour);
}

void disc(Args& args, Canvas& canvas, const Palette&, const ImageSource&) {
  std::uint8_t colour = args.colour("colour");
  Point centre = args.position(canvas.labels);
  fillDisc(canvas.image, centre, args.integer("radius"), colour);
}

void ring(Args& args, Canvas& canvas, const Palette&, const ImageSource&) {
  std::uint8_t colour = args.colour("colour");
  Point centre = args.position(canvas.labels);
  strokeCircle(canvas.image, centre, args.integer("radius"), colour);
}

void ellipse(Args& args, Canvas& canvas, const Palette&, const ImageSource&) {
  std::uint8_t colour = args.colour("colour");
  Point centre = args.position(canvas.labels);
  Point radii = args.pair("radii RX,RY");
  fillEllipse(canvas.image, centre, radii.x, radii.y, colour);
}

void gradient(Args& args, Canvas& canvas, const Palette&, const ImageSource&) {
  // The area has to come first, because the loop below takes everything that remains as colours,
  // listed from top to bottom.
  Rect where = area(args);
  std::vector<std::uint8_t> colours;
  while (args.more()) colours.push_back(args.colour("colour"));
  if (colours.empty()) throw ArtError(args.origin(), "gradient needs colours");
  fillGradient(canvas.image, where, colours);
}

void hills(Args& args, Canvas& canvas, const Palette&, const ImageSource&) {
  HillStyle style;
  style.fill = args.colour("colour");
  // Without a base, the ridge runs around the middle of the canvas, for example row 45 on a canvas
  // 90 high.
  style.base = args.intOption("base", canvas.image.height / 2);
  style.amplitude = args.intOption("amp", 8);
  style.seed = static_cast<std::uint64_t>(args.intOption("seed", 1));
  style.edge = args.colourOption("edge");
  style.crest = args.colourOption("crest");
  style.crestRows = args.intOption("crestrows", 2);
  style.jagged = args.intOption("peaks", 0);
  fillHills(canvas.image, style);
}

void sprinkleCommand(Args& args, Canvas& canvas, const Palette&, const ImageSource&) {
  std::uint8_t colour = args.colour("colour");
  int percent = args.integer("percent");
  // The seed defaults to a fixed 1, so two sprinkles over the same area follow the same random
  // sequence unless the source gives them different seeds.
  auto seed = static_cast<std::uint64_t>(args.intOption("seed", 1));
  std::uint8_t on = args.colourOption("on");
  sprinkle(canvas.image, areaOrWhole(args, canvas), colour, percent, on, seed);
}

// Repeats a piece from the area's top left corner, ignoring its anchor. Copies are cut at the
// right and bottom of the area: a piece 4 wide in an area 10 wide starts at columns 0, 4 and 8,
// and the last copy shows 2 columns. Transparent pixels leave the canvas as it was.
void tile(Args& args, Canvas& canvas, const Palette&, const ImageSource& images) {
  const Image& piece = images(args.word("piece name"), args.origin());
  Rect where = areaOrWhole(args, canvas);
  for (int y = where.y; y < where.y + where.h; y += piece.height)
    for (int x = where.x; x < where.x + where.w; x += piece.width)
      for (int py = 0; py < piece.height && y + py < where.y + where.h; ++py)
        for (int px = 0; px < piece.width && x + px < where.x + where.w; ++px)
          if (std::uint8_t v = piece.at(px, py)) canvas.image.set(x + px, y + py, v);
}

// The first opaque row at or below `top` in column x: where a piece set
// "on the ground" stands.
int groundBelow(const Image& image, int x, int top) {
  // Starting at row 0 at the earliest skips rows above the picture, which would only read as
  // transparent.
  for (int y = std::max(0, top); y < image.height; ++y)
    if (image.at(x, y) != 0) return y;
  // A column with nothing opaque, or one outside the picture, falls back to the bottom row.
  return image.height - 1;
}

// Draws copies of a piece at random spots. The seed and the order of the draws decide the result,
// so an extra call to random would move every later copy.
void scatter(Args& args, Canvas& canvas, const Palette&, const ImageSource& images) {
  const Image& piece = images(args.word("piece name"), args.origin());
  int count = args.integer("count");
  Random random(static_cast<std::uint64_t>(args.intOption("seed", 1)));
  bool onGround = args.flag("ground");
  // A piece cut by the picture's side comes in again at the other side, so pictures set
  // side by side show it whole across the seam.
  bool wrap = args.flag("wrap");
  Rect where = areaOrWhole(args, canvas);
  int width = canvas.image.width;
  for (int i = 0; i < count; ++i) {
    // Braced initialisation evaluates from left to right, so x is drawn before y. The y is drawn
    // even when the ground flag replaces it, which keeps the columns the same with and without
    // that flag.
    Point at{where.x + random.below(where.w), where.y + random.below(where.h)};
    // The search reads the canvas as it is now, so copies already pasted count as ground for the
    // ones that follow.
    if (onGround) at.y = groundBelow(canvas.image, at.x, where.y);
    paste(canvas.image, piece, at, identityMap());
    if (wrap) {
      // One copy a full width to each side covers both edges. On a canvas 100 wide, a piece at x
      // 98 is also drawn at -2 and 198; paste drops what falls outside.
      paste(canvas.image, piece, {at.x - width, at.y}, identityMap());
      paste(canvas.image, piece, {at.x + width, at.y}, identityMap());
    }
  }
}

void sprayCommand(Args& args, Canvas& canvas, const Palette&, const ImageSource&) {
  std::uint8_t colour = args.colour("colour");
  // The arguments are read one by one in the order of the source line, which differs from the
  // parameter order of spray, where the colour comes last.
  Point centre = args.position(canvas.labels);
  int radius = args.integer("radius");
  int count = args.integer("count");
  int length = args.integer("length");
  int phase = args.intOption("phase", 0);
  spray(canvas.image, centre, radius, count, length, phase, colour);
}

// Glyphs are the pieces FONT.c (FONT.space for a blank), set side by side.
void text(Args& args, Canvas& canvas, const Palette&, const ImageSource& images) {
  std::string font = args.word("font");
  Point pen = args.position(canvas.labels);
  std::string message = args.word("text");
  int spacing = args.intOption("spacing", 1);
  ColourMap map = args.has("map") ? args.colourMap(args.option("map", "")) : identityMap();
  for (char c : message) {
    // The name is built one char at a time: with the font "big", the text "A b" asks for big.A,
    // big.space and big.b.
    std::string glyphName = font + "." + (c == ' ' ? std::string("space") : std::string(1, c));
    const Image& glyph = images(glyphName, args.origin());
    Image placed = glyph;
    // Without points the anchor is (0,0), so the pen marks the top left corner of each glyph
    // whatever anchor the piece carries.
    placed.points.clear();
    paste(canvas.image, placed, pen, map);
    // The advance uses the full glyph width, including transparent columns, so a blank needs a
    // piece as wide as the gap it should leave.
    pen.x += glyph.width + spacing;
  }
}

}  // namespace

// Ties the command words of the sources to their handlers, which share one signature so that one
// table can hold them. Assigning replaces any handler already stored under the same word.
void addDrawCommands(HandlerTable& table) {
  table["put"] = put;
  table["point"] = point;
  table["fill"] = fill;
  table["rect"] = rect;
  table["box"] = box;
  table["clear"] = clear;
  table["line"] = line;
  table["disc"] = disc;
  table["ring"] = ring;
  table["ellipse"] = ellipse;
  table["gradient"] = gradient;
  table["hills"] = hills;
  table["sprinkle"] = sprinkleCommand;
  table["tile"] = tile;
  table["scatter"] = scatter;
  table["spray"] = sprayCommand;
  table["text"] = text;
}

}  // namespace art
