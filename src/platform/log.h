// The engine's debug log (SDL_Log on a device, standard error otherwise). Tests can
// read back what was logged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

void logLine(std::string_view line);
void logError(std::string_view line);
// Lines logged since the last clear (kept for tests and bug reports; bounded).
const std::vector<std::string>& loggedLines();
void clearLoggedLines();
// Quiet: nothing is printed, lines are still kept (tests).
void setLogQuiet(bool quiet);

}  // namespace eng
