/*
 * Turns the expanded source lines into a Program of definitions and clips. Parser walks the lines
 * with one shared cursor, next: run reads a line, picks a reader by its first word, and the
 * readers for parts and images move the cursor on past their own bodies. Grid characters become
 * palette indices at once, while image commands are only split into words and stored with their
 * origin. The number readers at the end serve the parser and are open to other code as well.
 */
#include "program.h"

#include <charconv>

namespace art {
namespace {

constexpr const char* kOutputPrefix = "Sprites/";
constexpr int kMaxFps = 60;

class Parser {
 public:
  Parser(const std::vector<Line>& lines, const Palette& palette) : lines(lines), palette(palette) {}

  // Moves the result out at the end, so a Parser is good for one run.
  Program run() {
    while (next < lines.size()) {
      const Line& line = lines[next++];
      std::string text = trim(line.text);
      if (text.empty() || isComment(text)) continue;
      std::vector<std::string> parts = words(text, line.origin);
      if (parts[0] == "part") add(parsePart(parts, line));
      else if (parts[0] == "image") add(parseImage(text, line));
      else if (parts[0] == "clip") program.clips.push_back(parseClip(parts, line));
      else throw ArtError(line.origin, "unknown directive '" + parts[0] + "'");
    }
    return std::move(program);
  }

 private:
  // Parts and images share one set of names, so a part and an image cannot be called the same.
  // byName stores positions rather than pointers, since the vector may move its elements as it
  // grows. The position is taken before the push, while the name has not yet been moved away.
  void add(Definition definition) {
    auto found = program.byName.find(definition.name);
    if (found != program.byName.end())
      throw ArtError(definition.origin, "duplicate definition of '" + definition.name + "' (first at " +
                                            program.definitions[found->second].origin.str() + ")");
    program.byName[definition.name] = program.definitions.size();
    program.definitions.push_back(std::move(definition));
  }

  Definition parsePart(const std::vector<std::string>& parts, const Line& header) {
    if (parts.size() < 2) throw ArtError(header.origin, "part needs a name");
    Definition part{Definition::Kind::Grid, parts[1], header.origin, {}, 0, 0, {}, {}};
    std::map<std::string, Point> points;
    for (std::size_t i = 2; i < parts.size(); ++i) {
      auto equals = parts[i].find('=');
      if (equals == std::string::npos) throw ArtError(header.origin, "expected point=X,Y, got '" + parts[i] + "'");
      // A point named twice keeps its last value.
      points[parts[i].substr(0, equals)] = parsePair(parts[i].substr(equals + 1), header.origin);
    }
    std::vector<std::string> rows;
    std::vector<Origin> rowOrigins;
    while (true) {
      if (next >= lines.size()) throw ArtError(header.origin, "part '" + part.name + "' has no end");
      const Line& line = lines[next++];
      std::string row = trim(line.text);
      if (row == "end") break;
      // Because '#' starts a comment here, the palette refuses it as a symbol; otherwise a row
      // beginning with that colour would vanish from the grid.
      if (row.empty() || isComment(row)) continue;
      if (!rows.empty() && row.size() != rows[0].size())
        throw ArtError(line.origin, "ragged rows: row is " + std::to_string(row.size()) + " wide, the first row " +
                                        std::to_string(rows[0].size()));
      rows.push_back(row);
      // Each row keeps its own origin so that an unknown character is reported at its row and not
      // at the part's header.
      rowOrigins.push_back(line.origin);
    }
    if (rows.empty()) throw ArtError(header.origin, "part '" + part.name + "' has no rows");
    part.grid = Image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
      for (std::size_t x = 0; x < rows[y].size(); ++x)
        part.grid.set(static_cast<int>(x), static_cast<int>(y), palette.index(rows[y][x], rowOrigins[y]));
    // The points go in after the grid is built, as assigning the new Image would replace them.
    part.grid.points = std::move(points);
    return part;
  }

  Definition parseImage(const std::string& text, const Line& header) {
    auto bar = text.find('|');
    // Without a bar, find gives npos and substr takes the whole line. "image a 16x16 | flipx"
    // leaves three words here, and "image a from b" gives four.
    std::vector<std::string> parts = words(text.substr(0, bar), header.origin);
    Definition image{Definition::Kind::Canvas, {}, header.origin, {}, 0, 0, {}, {}};
    if (parts.size() == 4 && parts[2] == "from") {
      image.base = parts[3];
    } else if (parts.size() == 3) {
      Point size = parseSize(parts[2], header.origin);
      image.width = size.x;
      image.height = size.y;
    } else {
      throw ArtError(header.origin, "expected: image NAME WxH  or  image NAME from BASE");
    }
    image.name = parts[1];
    if (bar != std::string::npos) {
      // With a bar the whole image sits on one line, so no `end` is looked for.
      readInlineCommands(text.substr(bar + 1), header.origin, image.commands);
      return image;
    }
    // This only peeks and leaves the cursor where it is, so the next definition is still read by
    // run.
    if (nextIsDirective()) return image;  // nothing to do: a plain copy or a blank canvas
    while (true) {
      if (next >= lines.size()) throw ArtError(header.origin, "image '" + image.name + "' has no end");
      const Line& line = lines[next++];
      std::string body = trim(line.text);
      if (body == "end") break;
      if (body.empty() || isComment(body)) continue;
      // Catches a forgotten `end` at the definition that follows, instead of swallowing it as a
      // command. It also means no command in a body can be called part, image or clip.
      if (startsDefinition(body)) throw ArtError(line.origin, "image '" + image.name + "' needs an end before this line");
      image.commands.push_back({words(body, line.origin), line.origin});
    }
    return image;
  }

  // True when the next meaningful line starts a new definition (or there is none).
  bool nextIsDirective() const {
    for (std::size_t i = next; i < lines.size(); ++i) {
      std::string text = trim(lines[i].text);
      if (text.empty() || isComment(text)) continue;
      return startsDefinition(text);
    }
    return true;
  }

  // Compares the whole first word, so "clipping 3" does not count as a clip.
  static bool startsDefinition(const std::string& text) {
    std::string first = text.substr(0, text.find_first_of(" \t"));
    return first == "part" || first == "image" || first == "clip";
  }

  static void readInlineCommands(const std::string& text, const Origin& at, std::vector<Command>& out) {
    std::size_t start = 0;
    // The comparison includes the end of the text so that a trailing '|' is seen as an empty
    // command and refused. Bars are split before quotes are read, so quoting does not protect a
    // '|'.
    while (start <= text.size()) {
      auto bar = text.find('|', start);
      std::string piece = trim(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
      if (piece.empty()) throw ArtError(at, "empty command between '|'");
      out.push_back({words(piece, at), at});
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
  }

  static Clip parseClip(const std::vector<std::string>& parts, const Line& line) {
    // Six words is the five fixed ones plus at least one frame, so a clip cannot be empty. Whether
    // the frames exist is not checked here.
    if (parts.size() < 6)
      throw ArtError(line.origin, "expected: clip ANIMATION CLIP fps=N loop|once FRAME ...");
    Clip clip{parts[1], parts[2], 0, true, {}, line.origin};
    if (parts[3].rfind("fps=", 0) != 0) throw ArtError(line.origin, "expected fps=N, got '" + parts[3] + "'");
    clip.fps = parseInt(parts[3].substr(4), line.origin);
    if (clip.fps < 1 || clip.fps > kMaxFps) throw ArtError(line.origin, "fps must be 1 to 60");
    if (parts[4] != "loop" && parts[4] != "once")
      throw ArtError(line.origin, "expected loop or once, got '" + parts[4] + "'");
    clip.loop = parts[4] == "loop";
    clip.frames.assign(parts.begin() + 5, parts.end());
    return clip;
  }

  // Held by reference: the lines and the palette must outlive the parser, as they do in
  // parseProgram.
  const std::vector<Line>& lines;
  const Palette& palette;
  std::size_t next = 0;
  Program program;
};

}  // namespace

bool Definition::isOutput() const {
  return name.rfind(kOutputPrefix, 0) == 0;
}

// The pointer leads into definitions and is valid only until that vector grows or goes away.
const Definition* Program::find(const std::string& name) const {
  auto found = byName.find(name);
  return found == byName.end() ? nullptr : &definitions[found->second];
}

Program parseProgram(const std::vector<Line>& lines, const Palette& palette) {
  return Parser(lines, palette).run();
}

// A whole number, or a sum of them ("41+-1", "10-2+3"), so that macros can
// offset the values they are given.
int parseInt(const std::string& text, const Origin& at) {
  const char* p = text.data();
  const char* end = p + text.size();
  int total = 0;
  int sign = 1;
  while (true) {
    int value = 0;
    // from_chars takes a leading '-' but neither '+' nor blanks. In "41+-1" the '+' sets the sign
    // and -1 is read as the value, giving 40; "10-2+3" runs 10, 8, 11. An empty text or a trailing
    // sign fails here because no digits are left.
    auto [next, error] = std::from_chars(p, end, value);
    if (error != std::errc() || next == p) throw ArtError(at, "'" + text + "' is not a whole number");
    total += sign * value;
    p = next;
    if (p == end) return total;
    if (*p != '+' && *p != '-') throw ArtError(at, "'" + text + "' is not a whole number");
    sign = *p == '+' ? 1 : -1;
    ++p;
  }
}

// Splits at the first separator only, so "1,2,3" fails when "2,3" is read as a number. Each half
// may itself be a sum: "3+1,2" is 4 and 2.
static Point parseTwo(const std::string& text, char separator, const Origin& at, const char* shape) {
  auto split = text.find(separator);
  if (split == std::string::npos) throw ArtError(at, "'" + text + "' is not " + shape);
  return {parseInt(text.substr(0, split), at), parseInt(text.substr(split + 1), at)};
}

Point parsePair(const std::string& text, const Origin& at) {
  return parseTwo(text, ',', at, "X,Y");
}

Point parseSize(const std::string& text, const Origin& at) {
  Point size = parseTwo(text, 'x', at, "WxH");
  if (size.x <= 0 || size.y <= 0) throw ArtError(at, "size '" + text + "' must be positive");
  return size;
}

}  // namespace art
