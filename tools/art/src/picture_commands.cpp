// Commands that replace the whole picture with a derived one: mirrored,
// turned, greyed, flattened, lying, rising, outlined, bubbled, scaled, cut.
#include <algorithm>

#include "command_table.h"
#include "effects.h"
#include "transform.h"

namespace art {
namespace {

constexpr int kMaxScale = 8;

// A handler here reads its arguments before it assigns the new picture, so a rejected argument
// leaves the canvas as it was.
void flipx(Args&, Canvas& c, const Palette&, const ImageSource&) { c.image = flipX(c.image); }
void flipy(Args&, Canvas& c, const Palette&, const ImageSource&) { c.image = flipY(c.image); }
void rotl(Args&, Canvas& c, const Palette&, const ImageSource&) { c.image = turn(c.image, Turn::Left); }
void rotr(Args&, Canvas& c, const Palette&, const ImageSource&) { c.image = turn(c.image, Turn::Right); }
void rot180(Args&, Canvas& c, const Palette&, const ImageSource&) { c.image = turn(c.image, Turn::Half); }
void grey(Args&, Canvas& c, const Palette& palette, const ImageSource&) { c.image = greyed(c.image, palette); }
void lie(Args&, Canvas& c, const Palette&, const ImageSource&) { c.image = lyingDown(c.image); }

// The swaps arrive as one argument word, with the pairs joined by commas, so a blank after a comma
// would split them into two words unless quoted.
void map(Args& args, Canvas& c, const Palette&, const ImageSource&) {
  c.image = recoloured(c.image, args.colourMap(args.word("swaps A:B,...")));
}

void silhouetteCommand(Args& args, Canvas& c, const Palette&, const ImageSource&) {
  c.image = silhouette(c.image, args.colour("colour"));
}

void outline(Args& args, Canvas& c, const Palette&, const ImageSource&) {
  c.image = outlined(c.image, args.colour("colour"));
}

void scale(Args& args, Canvas& c, const Palette&, const ImageSource&) {
  int factor = args.integer("factor");
  // The message spells out the limit itself, so it has to change together with kMaxScale.
  if (factor < 1 || factor > kMaxScale) throw ArtError(args.origin(), "scale must be 1 to 8");
  c.image = scaleUp(c.image, factor);
}

void shiftCommand(Args& args, Canvas& c, const Palette&, const ImageSource&) {
  Point by = args.pair("offset DX,DY");
  c.image = shift(c.image, by.x, by.y);
}

// Shared by squash and rise, so both accept the same range and both refuse 0.
int percent(Args& args) {
  int value = args.integer("percent");
  if (value < 1 || value > 100) throw ArtError(args.origin(), "percent must be 1 to 100");
  return value;
}

void squash(Args& args, Canvas& c, const Palette&, const ImageSource&) { c.image = squashed(c.image, percent(args)); }
void rise(Args& args, Canvas& c, const Palette&, const ImageSource&) { c.image = risen(c.image, percent(args)); }

void bubble(Args& args, Canvas& c, const Palette& palette, const ImageSource&) {
  bool red = args.flag("red");
  int smallest = args.intOption("min", 0);
  // A diameter given in the source is used as it stands; min only counts when the size is worked
  // out from the picture. With min at 12, a computed 9 becomes 12 and a computed 15 stays 15.
  int diameter = args.more() ? args.integer("diameter") : std::max(smallest, bubbleDiameterFor(c.image));
  c.image = bubbled(c.image, bubbleLook(palette, red, args.origin()), diameter);
}

void cropCommand(Args&, Canvas& c, const Palette&, const ImageSource&) {
  Rect box = contentBounds(c.image);
  // A picture without content has no box to cut to, so it keeps its size.
  if (!box.empty()) c.image = crop(c.image, box);
}

void padCommand(Args& args, Canvas& c, const Palette&, const ImageSource&) {
  // The two pairs are read in separate statements because C++ does not fix the order in which call
  // arguments are evaluated. "1,2 3,4" means left 1, top 2, right 3, bottom 4.
  Point leftTop = args.pair("left,top");
  Point rightBottom = args.pair("right,bottom");
  c.image = pad(c.image, leftTop.x, leftTop.y, rightBottom.x, rightBottom.y);
}

// Moves the content straight down until it rests on the bottom row.
void drop(Args&, Canvas& c, const Palette&, const ImageSource&) {
  // The box's y + h is the first row below the content. In a picture 16 high with content at y = 3
  // and h = 10, the shift is 16 - 13 = 3 rows. An empty picture is left alone.
  Rect box = contentBounds(c.image);
  if (!box.empty()) c.image = shift(c.image, 0, c.image.height - (box.y + box.h));
}

// A four-legged body on its back: upside down, resting on the bottom row.
void overturn(Args& args, Canvas& c, const Palette& palette, const ImageSource& images) {
  // The flip has to come first: it turns the empty rows above the body into a gap beneath it,
  // which drop then closes. drop reads no arguments, so handing it args has no effect on them.
  c.image = flipY(c.image);
  drop(args, c, palette, images);
}

void smooth2x(Args&, Canvas& c, const Palette&, const ImageSource&) { c.image = smoothDoubled(c.image); }

void thinoutline(Args& args, Canvas& c, const Palette&, const ImageSource&) {
  c.image = thinnedOutline(c.image, args.colour("outline colour"));
}

void canvas(Args& args, Canvas& c, const Palette&, const ImageSource&) {
  Point size = args.size("size WxH");
  c.image = recanvas(c.image, size.x, size.y);
}

}  // namespace

// The keys are the command names, and they can differ from the function names: silhouetteCommand,
// shiftCommand, cropCommand and padCommand are entered without their suffix. A new handler does
// nothing until it is added here.
void addPictureCommands(HandlerTable& table) {
  table["flipx"] = flipx;
  table["flipy"] = flipy;
  table["rotl"] = rotl;
  table["rotr"] = rotr;
  table["rot180"] = rot180;
  table["grey"] = grey;
  table["lie"] = lie;
  table["map"] = map;
  table["silhouette"] = silhouetteCommand;
  table["outline"] = outline;
  table["scale"] = scale;
  table["shift"] = shiftCommand;
  table["squash"] = squash;
  table["rise"] = rise;
  table["bubble"] = bubble;
  table["crop"] = cropCommand;
  table["pad"] = padCommand;
  table["canvas"] = canvas;
  table["drop"] = drop;
  table["overturn"] = overturn;
  table["smooth2x"] = smooth2x;
  table["thinoutline"] = thinoutline;
}

}  // namespace art
