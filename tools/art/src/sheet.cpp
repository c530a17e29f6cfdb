/*
 * Draws all sprites of a set onto one large labelled picture. layout first assigns every cell and
 * heading a place and returns the height needed; only then can the Sheet be allocated. Drawing
 * then follows those places, and save hands the pixels to writePng. Cells point into the ArtSet
 * instead of copying it, so the set must stay unchanged until the sheet is written.
 */
#include "sheet.h"

#include <algorithm>
#include <vector>

#include <stb_easy_font.h>
#include <stb_image_write.h>

#include "output.h"

namespace art {
namespace {

// The width is fixed and the height grows with the number of rows.
constexpr int kSheetWidth = 1800;
constexpr int kGap = 6;
constexpr int kLabelHeight = 10;
constexpr int kHeadingHeight = 16;
constexpr int kChecker = 4;
constexpr int kEasyFontQuadBytes = 64;  // four vertices of 16 bytes
constexpr std::uint8_t kBackground[4] = {40, 40, 48, 255};
constexpr std::uint8_t kCheckLight[4] = {120, 120, 128, 255};
constexpr std::uint8_t kCheckDark[4] = {96, 96, 104, 255};
constexpr std::uint8_t kLabelColour[4] = {230, 230, 230, 255};
constexpr std::uint8_t kHeadingColour[4] = {255, 210, 90, 255};
// The sheet is large and only for people: one fixed row filter (instead of
// trying all five per row) and the lightest compression keep the build fast.
constexpr int kSheetCompression = 1;
constexpr int kSheetRowFilter = 1;  // "sub": suits long runs of one colour

// Pictures larger than this are shown reduced, so that whole backgrounds do
// not crowd out the sprites.
constexpr int kLargestShown = 330;

struct Cell {
  const std::string* name;
  const Image* image;
  int x = 0, y = 0, width = 0;
  int shrink = 1;  // shown at 1/shrink of its size
};

// Doubles until the longer side fits: 1000 gives 500 at 2 and 250 at 4, so it is shown at 1/4. The
// division rounds down, so 661 still fits at 2 while 662 needs 4.
int shrinkFor(const Image& image) {
  int shrink = 1;
  while (std::max(image.width, image.height) / shrink > kLargestShown) shrink *= 2;
  return shrink;
}

// "Sprites/Hero/idle" becomes "idle", or "idle (1/4)" when shown at a quarter. layout measures
// this same text, so the two must stay in step.
std::string labelFor(const std::string& name, int shrink) {
  std::string file = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
  return shrink == 1 ? file : file + " (1/" + std::to_string(shrink) + ")";
}

struct Heading {
  std::string text;
  int y = 0;
};

class Sheet {
 public:
  // The size is computed as std::size_t from the first factor on, so a tall sheet does not
  // overflow int.
  Sheet(int width, int height) : width(width), height(height), rgba(std::size_t(width) * height * 4) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) setPixel(x, y, kBackground);
  }

  // Pixels outside the sheet are dropped, so overlong labels are cut off at the edge instead of
  // writing past the buffer.
  void setPixel(int x, int y, const std::uint8_t* c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::copy(c, c + 4, &rgba[(std::size_t(y) * width + x) * 4]);
  }

  // Mixes the colour over what is already there; the sheet's own alpha is not touched and stays
  // 255. Red 200 with alpha 128 over 100 gives (200 * 128 + 100 * 127) / 255 = 150.
  void blend(int x, int y, const Colour& c) {
    if (c.a == 0 || x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    int a = c.a;
    p[0] = static_cast<std::uint8_t>((c.r * a + p[0] * (255 - a)) / 255);
    p[1] = static_cast<std::uint8_t>((c.g * a + p[1] * (255 - a)) / 255);
    p[2] = static_cast<std::uint8_t>((c.b * a + p[2] * (255 - a)) / 255);
  }

  void text(int x, int y, const std::string& message, const std::uint8_t* colour) {
    std::vector<char> buffer(message.size() * 270 * kEasyFontQuadBytes / 16 + 1024);
    // stb_easy_font takes a writable, zero-terminated char pointer, hence the copy.
    std::vector<char> copy(message.begin(), message.end());
    copy.push_back('\0');
    unsigned char unused[4] = {255, 255, 255, 255};
    int quads = stb_easy_font_print(0, 0, copy.data(), unused, buffer.data(), static_cast<int>(buffer.size()));
    for (int q = 0; q < quads; ++q) {
      // A vertex is 16 bytes, or four floats wide, so v[0] and v[1] are the first corner and v[8]
      // and v[9] the third, which lies opposite. Each quad is an upright rectangle and can be
      // filled pixel by pixel. The colour stored in the vertices is ignored in favour of the
      // argument.
      const float* v = reinterpret_cast<const float*>(buffer.data() + q * kEasyFontQuadBytes);
      int x0 = static_cast<int>(v[0]), y0 = static_cast<int>(v[1]);
      int x1 = static_cast<int>(v[8]), y1 = static_cast<int>(v[9]);
      for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) setPixel(x + px, y + py, colour);
    }
  }

  void picture(const Image& image, const Palette& palette, int left, int top, int shrink) {
    for (int y = 0; y < image.height / shrink; ++y)
      for (int x = 0; x < image.width / shrink; ++x) {
        bool light = ((x / kChecker) + (y / kChecker)) % 2 == 0;
        // The checker is laid first so that blend has something to show through. Its squares are
        // counted in sheet pixels and keep their size however far the picture is shrunk.
        setPixel(left + x, top + y, light ? kCheckLight : kCheckDark);
        // Takes the top left pixel of each shrink x shrink block; averaging would produce colours
        // outside the palette.
        blend(left + x, top + y, palette.entry(image.at(x * shrink, y * shrink)).colour);
      }
  }

  void save(const std::string& path) const {
    // Both settings are globals of stb_image_write, so their old values are kept and put back
    // after the sheet is written.
    int previousLevel = stbi_write_png_compression_level;
    int previousFilter = stbi_write_force_png_filter;
    stbi_write_png_compression_level = kSheetCompression;
    stbi_write_force_png_filter = kSheetRowFilter;
    writePng(path, width, height, rgba);
    stbi_write_png_compression_level = previousLevel;
    stbi_write_force_png_filter = previousFilter;
  }

 private:
  int width, height;
  std::vector<std::uint8_t> rgba;
};

std::string folderOf(const std::string& name) {
  auto slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

int labelWidth(const std::string& text) {
  std::vector<char> copy(text.begin(), text.end());
  copy.push_back('\0');
  return stb_easy_font_width(copy.data());
}

// Places cells row by row, starting a new block under a heading per folder.
int layout(const ArtSet& art, std::vector<Cell>& cells, std::vector<Heading>& headings) {
  int x = kGap, y = kGap, rowHeight = 0;
  // A value no sprite folder is expected to have, so the first sprite opens a heading even if its
  // folder is the empty string.
  std::string folder = "\n";
  std::vector<std::pair<const std::string*, const Image*>> order;
  for (const auto& [name, image] : art.sprites) order.push_back({&name, &image});
  // Sorting by full name alone can split a folder: "A/b", "A/b/c", "A/d" would open A, A/b and A
  // again. The stable sort keeps the existing order within a folder.
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return folderOf(*a.first) < folderOf(*b.first); });
  for (const auto& [namePtr, imagePtr] : order) {
    const std::string& name = *namePtr;
    const Image& image = *imagePtr;
    int shrink = shrinkFor(image);
    int shownWidth = image.width / shrink, shownHeight = image.height / shrink;
    // The wider of picture and label counts, so a long label does not run into its neighbour.
    int cellWidth = std::max(shownWidth, labelWidth(labelFor(name, shrink)));
    if (folderOf(name) != folder) {
      folder = folderOf(name);
      y += rowHeight + (headings.empty() ? 0 : kGap);
      headings.push_back({folder + "/", y});
      y += kHeadingHeight;
      x = kGap;
      rowHeight = 0;
    }
    // Wraps when the cell would cross the right margin: at x = 1700 a cell 120 wide ends at 1820,
    // past 1794. The second test keeps a cell wider than the sheet from leaving an empty row
    // before it.
    if (x + cellWidth > kSheetWidth - kGap && x > kGap) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    cells.push_back({&name, &image, x, y, cellWidth, shrink});
    x += cellWidth + kGap;
    rowHeight = std::max(rowHeight, shownHeight + kLabelHeight);
  }
  // Adds the last, still open row and a bottom margin. An empty set gives 6 + 0 + 6 = 12.
  return y + rowHeight + kGap;
}

}  // namespace

void writeContactSheet(const ArtSet& art, const Palette& palette, const std::string& path) {
  std::vector<Cell> cells;
  std::vector<Heading> headings;
  int height = layout(art, cells, headings);
  Sheet sheet(kSheetWidth, height);
  for (const Heading& heading : headings) sheet.text(kGap, heading.y + 3, heading.text, kHeadingColour);
  for (const Cell& cell : cells) {
    sheet.picture(*cell.image, palette, cell.x, cell.y, cell.shrink);
    // The label goes one pixel below the shown picture, within the kLabelHeight that layout set
    // aside under it.
    sheet.text(cell.x, cell.y + cell.image->height / cell.shrink + 1, labelFor(*cell.name, cell.shrink), kLabelColour);
  }
  sheet.save(path);
}

}  // namespace art
