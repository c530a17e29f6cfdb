/*
 * Builds the message once, when an ArtError is constructed, so what() already holds the place, the
 * problem and any macro use: "a.txt:12: problem (expanded from b.txt:3)".
 */
#include "error.h"

namespace art {

std::string Origin::str() const {
  return file + ":" + std::to_string(line);
}

static std::string located(const Origin& origin, const std::string& what) {
  std::string text = origin.str() + ": " + what;
  if (!origin.via.empty()) text += " (expanded from " + origin.via + ")";
  return text;
}

ArtError::ArtError(const Origin& origin, const std::string& what)
    : std::runtime_error(located(origin, what)) {}

ArtError::ArtError(const std::string& what) : std::runtime_error(what) {}

}  // namespace art
