/*
 * Keeps every logged line in memory and, unless quiet, also prints it through SDL. The kept lines
 * and the quiet flag are one state for the whole process.
 */
#include "platform/log.h"

#include <SDL.h>

namespace eng {

namespace {
constexpr size_t kKeptLines = 2000;
std::vector<std::string>& lines() {
  static std::vector<std::string> l;
  return l;
}
bool& quietFlag() {
  static bool q = false;
  return q;
}
void keep(std::string_view line) {
  auto& l = lines();
  // Dropping 1000 lines at once makes the shift of the remaining ones rare.
  if (l.size() >= kKeptLines) l.erase(l.begin(), l.begin() + kKeptLines / 2);
  l.emplace_back(line);
}
}  // namespace

void logLine(std::string_view line) {
  keep(line);
  if (!quietFlag()) SDL_Log("%.*s", static_cast<int>(line.size()), line.data());
}

void logError(std::string_view line) {
  keep(line);
  if (!quietFlag()) SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%.*s", static_cast<int>(line.size()), line.data());
}

const std::vector<std::string>& loggedLines() { return lines(); }
void clearLoggedLines() { lines().clear(); }
void setLogQuiet(bool quiet) { quietFlag() = quiet; }

}  // namespace eng
