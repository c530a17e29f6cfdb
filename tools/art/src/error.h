// Errors of the art tool: every problem in a source names the file and line it
// comes from, so a broken build says exactly which text to fix.
#pragma once

#include <stdexcept>
#include <string>

namespace art {

// Where a source line comes from. `via` names the macro use that expanded it,
// because a fault in a shared macro body only makes sense with its call site.
struct Origin {
  std::string file;
  int line = 0;
  std::string via;

  std::string str() const;
};

class ArtError : public std::runtime_error {
 public:
  ArtError(const Origin& origin, const std::string& what);
  explicit ArtError(const std::string& what);
};

}  // namespace art
