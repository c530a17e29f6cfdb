#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "shared/persistent_data.h"

// The saved games of the .NET peer (SaveInterop.cs), built with the same
// steps in the same order, so that both sides write the same bytes. The
// record is as our reader gives it back: a null map reads as an empty one.
struct InteropCase {
  std::string name;
  PersistentData data;
  bool hasNullMap = false;  // .NET writes ObjectNull, which we never write
};

std::vector<InteropCase> interopCases();

// Test names show the case's name rather than its bytes.
inline void PrintTo(const InteropCase& c, std::ostream* os) { *os << c.name; }
