// Readable, stable names for the cases of a parametrised test, made of their values, so
// one case can be run by name (--gtest_filter, ctest -R).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace testing_support {

// Letters and digits as they are, '.' as '_', signs and operators as words; the rest dropped.
inline std::string caseName(std::string_view text) {
  std::string out;
  for (char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') out += c;
    else if (c == '.') out += '_';
    else if (c == '-') out += "minus";
    else if (c == '+') out += "plus";
    else if (c == '*') out += "times";
    else if (c == '/') out += "over";
  }
  return out;
}

// A number as caseName writes it: 0.45 -> "0_45".
inline std::string caseName(double number) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", number);
  return caseName(std::string_view(text));
}

}  // namespace testing_support
