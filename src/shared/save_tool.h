#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The save inspector, `sudsword save ...`; `args` are the words after "save":
//   dump FILE   prints the saved game as one JSON object. A file that cannot
//               be read as a save prints the new-game record, with the reason
//               on `err`; the exit status is still 0, as the game would start
//               a new game from it. Where the maps' bookkeeping is not what
//               writing their entries afresh gives, an eighth member
//               "SavedMapForm" carries it, so that `write` gives back the
//               same bytes.
//   write FILE  reads such a JSON object from `in`, checks it strictly and
//               replaces FILE atomically. Any fault: the reason on `err`, a
//               non-zero status and FILE untouched.
// Returns the process exit status (2 for a wrong command line).
int runSaveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err);
