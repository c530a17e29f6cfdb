#include "platform/services/analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "platform/log.h"
#include "platform/services/data_folder.h"

namespace eng {

std::string isoTimeNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];  // room for any int the compiler can imagine in each field
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, int(millis));
  return text;
}

LocalAnalytics::LocalAnalytics(const DataFolder& folder) : file_(folder.path(kFileName)) {
  // A file there from earlier games is opened now, with the game: opening it on the first
  // event held up a level's first frame. None is made before there is an event for it.
  std::error_code ec;
  if (std::filesystem::is_regular_file(file_, ec)) out_.open(file_, std::ios::binary | std::ios::app);
}

void LocalAnalytics::customEvent(const std::string& name, const AnalyticsData& data) {
  nlohmann::json line = {{"time", isoTimeNow()}, {"event", name}, {"data", nlohmann::json::object()}};
  for (const auto& [key, value] : data) line["data"][key] = value;
  // Invalid UTF-8 in a text is written replaced rather than failing the event.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (!out_.is_open()) out_.open(file_, std::ios::binary | std::ios::app);
  out_ << text;
  out_.flush();
  if (out_) return;
  out_.close();  // opened again for the next event
  out_.clear();
  if (!failureLogged_) logError("analytics: cannot write to " + file_.string() + "; events are dropped");
  failureLogged_ = true;
}

}  // namespace eng
