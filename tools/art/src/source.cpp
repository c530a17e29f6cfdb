/*
 * Turns source text into numbered lines, expands macros, and offers the word splitting the parsers
 * build on. Expansion takes two passes: collectMacros lifts all definitions out of the lines, then
 * expandInto replaces each use by the macro's body and recurses into the result. Because of that
 * order a macro may be used above its definition. Each line carries its Origin throughout, so an
 * error in expanded text can still name the body line and the use that led to it.
 */
#include "source.h"

#include <map>
#include <sstream>

namespace art {
namespace {

// Uses in the source itself are at depth 0, so sixteen levels expand and a use found at depth 16
// is refused. This is what stops a macro that uses itself.
constexpr int kMaxMacroDepth = 16;

struct Macro {
  std::string name;
  Origin origin;
  std::vector<std::string> params;
  std::map<std::string, std::string> defaults;
  std::vector<Line> body;
};

using MacroTable = std::map<std::string, Macro>;

// Needs trimmed text and matches whole words only: "define x" matches "define", "defined x" does
// not.
bool startsWithWord(const std::string& trimmed, const std::string& word) {
  return trimmed.compare(0, word.size(), word) == 0 &&
         (trimmed.size() == word.size() || trimmed[word.size()] == ' ' || trimmed[word.size()] == '\t');
}

// Splits at the first '=', so "a=b=c" gives "a" and "b=c". A word without '=' looks the same as
// "a=", which is why the callers test for the '=' themselves.
std::pair<std::string, std::string> splitAssignment(const std::string& word) {
  auto equals = word.find('=');
  if (equals == std::string::npos) return {word, {}};
  return {word.substr(0, equals), word.substr(equals + 1)};
}

Macro parseDefineHeader(const Line& line) {
  std::vector<std::string> parts = words(line.text, line.origin);
  if (parts.size() < 2) throw ArtError(line.origin, "define needs a macro name");
  Macro macro{parts[1], line.origin, {}, {}, {}};
  for (std::size_t i = 2; i < parts.size(); ++i) {
    auto [param, value] = splitAssignment(parts[i]);
    macro.params.push_back(param);
    // A parameter with '=' is optional, even when its default is empty; one without must be given
    // at each use.
    if (parts[i].find('=') != std::string::npos) macro.defaults[param] = value;
  }
  return macro;
}

// Takes the macro definitions out of `lines`, leaving everything else.
std::vector<Line> collectMacros(const std::vector<Line>& lines, MacroTable& macros) {
  std::vector<Line> rest;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string text = trim(lines[i].text);
    if (!startsWithWord(text, "define")) {
      if (text == "enddef") throw ArtError(lines[i].origin, "enddef without define");
      rest.push_back(lines[i]);
      continue;
    }
    Macro macro = parseDefineHeader(lines[i]);
    // The inner loop stops on the enddef line and the outer loop's ++i steps over it, so neither
    // marker reaches the output.
    for (++i; i < lines.size() && trim(lines[i].text) != "enddef"; ++i) {
      if (startsWithWord(trim(lines[i].text), "define"))
        throw ArtError(lines[i].origin, "define inside define '" + macro.name + "'");
      macro.body.push_back(lines[i]);
    }
    if (i == lines.size()) throw ArtError(macro.origin, "define '" + macro.name + "' has no enddef");
    if (macros.count(macro.name))
      throw ArtError(macro.origin, "macro '" + macro.name + "' is defined twice (first at " +
                                       macros[macro.name].origin.str() + ")");
    macros[macro.name] = std::move(macro);
  }
  return rest;
}

std::string substitute(const std::string& text, const Origin& origin,
                       const std::map<std::string, std::string>& values) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '$' || i + 1 >= text.size() || text[i + 1] != '{') {
      out += text[i];
      continue;
    }
    auto close = text.find('}', i);
    if (close == std::string::npos) throw ArtError(origin, "unclosed ${ in macro body");
    std::string param = text.substr(i + 2, close - i - 2);
    auto found = values.find(param);
    if (found == values.end()) throw ArtError(origin, "unknown macro parameter '" + param + "'");
    // The value is copied in and scanning goes on after the closing brace in the original text, so
    // a "${" inside a value is not expanded. With x = 3 and y = 4, "${x},${y}" becomes "3,4". A
    // '$' without a brace is kept as it is.
    out += found->second;
    i = close;
  }
  return out;
}

std::map<std::string, std::string> bindArguments(const Macro& macro, const Line& use,
                                                 const std::vector<std::string>& parts) {
  // Starts from the defaults and lets the arguments overwrite them; a name given twice keeps the
  // last value.
  std::map<std::string, std::string> values = macro.defaults;
  for (std::size_t i = 2; i < parts.size(); ++i) {
    auto [param, value] = splitAssignment(parts[i]);
    if (parts[i].find('=') == std::string::npos)
      throw ArtError(use.origin, "argument '" + parts[i] + "' is not name=value");
    bool known = false;
    for (const auto& p : macro.params) known = known || p == param;
    if (!known) throw ArtError(use.origin, "macro '" + macro.name + "' has no parameter '" + param + "'");
    values[param] = value;
  }
  // Only parameters without a default can still be missing here. An empty value counts as given.
  for (const auto& p : macro.params)
    if (!values.count(p)) throw ArtError(use.origin, "macro '" + macro.name + "' needs " + p + "=");
  return values;
}

void expandInto(const std::vector<Line>& lines, const MacroTable& macros, int depth, std::vector<Line>& out) {
  for (const Line& line : lines) {
    std::string text = trim(line.text);
    if (!startsWithWord(text, "use")) {
      out.push_back(line);
      continue;
    }
    std::vector<std::string> parts = words(text, line.origin);
    if (parts.size() < 2) throw ArtError(line.origin, "use needs a macro name");
    auto found = macros.find(parts[1]);
    if (found == macros.end()) throw ArtError(line.origin, "unknown macro '" + parts[1] + "'");
    if (depth >= kMaxMacroDepth) throw ArtError(line.origin, "macros nest too deep (a macro uses itself?)");
    auto values = bindArguments(found->second, line, parts);
    std::vector<Line> body;
    std::string via = line.origin.str();
    // A use that itself came out of a macro passes its own trail on, so the whole chain of uses
    // can be followed.
    if (!line.origin.via.empty()) via += " via " + line.origin.via;
    for (const Line& bodyLine : found->second.body) {
      Origin origin = bodyLine.origin;
      origin.via = via;
      // Comment lines in the body are substituted too, so a "${name}" in one must also be a known
      // parameter. Everything is filled in before the recursion, which lets a nested use pass on
      // an outer parameter, as in `use inner w=${w}`.
      body.push_back({substitute(bodyLine.text, origin, values), origin});
    }
    expandInto(body, macros, depth + 1, out);
  }
}

}  // namespace

std::vector<Line> splitLines(const std::string& text, const std::string& file) {
  std::vector<Line> lines;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // getline leaves the '\r' of Windows line ends in place, and trim would not remove it. Blank
    // lines are kept, so numbers match the file.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back({line, {file, number, {}}});
  }
  return lines;
}

std::string trim(const std::string& text) {
  auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Expects trimmed text, as only the first character is looked at.
bool isComment(const std::string& trimmed) {
  return !trimmed.empty() && trimmed[0] == '#';
}

std::vector<std::string> words(const std::string& text, const Origin& at) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= text.size()) break;
    std::string word;
    bool quoted = false;
    // A quote can open or close anywhere in a word, so `t="a b"c` is the one word `t=a bc`, and
    // `""` gives an empty word. The quotes are not kept: a macro value with a blank splits again
    // in the body unless the body quotes it as "${t}".
    while (i < text.size() && (quoted || (text[i] != ' ' && text[i] != '\t'))) {
      if (text[i] == '"') quoted = !quoted;
      else word += text[i];
      ++i;
    }
    if (quoted) throw ArtError(at, "unclosed quote");
    out.push_back(word);
  }
  return out;
}

std::vector<Line> expandMacros(const std::vector<Line>& lines) {
  MacroTable macros;
  std::vector<Line> rest = collectMacros(lines, macros);
  std::vector<Line> out;
  expandInto(rest, macros, 0, out);
  return out;
}

}  // namespace art
