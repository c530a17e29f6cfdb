// libFuzzer target for the save-file reader. Any input must either be refused
// with a FormatError or give a record that survives our own encoding and the
// inspector's JSON form unchanged; anything else (a crash, another exception,
// a sanitizer report, a changed record) is a finding.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/nrbf/format.h"
#include "shared/persistent_data.h"

namespace {

bool floatsAreFinite(const PersistentData& d) {
  bool finite = std::isfinite(d.ShootInterval) && std::isfinite(d.MoveSpeed) &&
                std::isfinite(d.BubbleDistance);
  for (const auto& [name, share] : d.Items) {
    finite = finite && std::isfinite(share);
  }
  return finite;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PersistentData record;
  try {
    record = decodePersistentData({data, size});
  } catch (const eng::nrbf::FormatError&) {
    return 0;
  }
  const auto bytes = encodePersistentData(record);
  const PersistentData again = decodePersistentData(bytes);
  if (encodePersistentData(again) != bytes || toJson(again) != toJson(record)) {
    std::abort();
  }
  // JSON holds no NaN or infinity: such records cannot take that road.
  if (floatsAreFinite(record) && toJson(fromJson(toJson(record))) != toJson(record)) {
    std::abort();
  }
  return 0;
}
