// Reading art sources: lines with their origin, words, and the macros that
// let one body template serve many characters (`define` ... `enddef`, `use`).
#pragma once

#include <string>
#include <vector>

#include "error.h"

namespace art {

struct Line {
  std::string text;
  Origin origin;
};

std::vector<Line> splitLines(const std::string& text, const std::string& file);

// Whitespace-separated words; "double quotes" keep spaces inside one word.
std::vector<std::string> words(const std::string& text, const Origin& at);

std::string trim(const std::string& text);
bool isComment(const std::string& trimmed);

// Collects every `define NAME param param=default ...` ... `enddef` block from
// all the lines, then replaces each `use NAME param=value ...` line by the
// block's lines with ${param} filled in. Uses may nest inside macro bodies.
std::vector<Line> expandMacros(const std::vector<Line>& lines);

}  // namespace art
