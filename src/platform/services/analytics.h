// Analytics: named custom events with a map of keys to values ("level_start",
// {"level_index": 3}).
//
// The built-in LocalAnalytics appends one JSON line per event to "analytics.jsonl" in the
// data folder:  {"time": "2024-05-01T12:34:56.789Z", "event": "level_start",
// "data": {"level_index": 3}}. Each line is written and flushed as the event happens, so a
// crash loses nothing sent before it. A failure to write is logged once and never thrown:
// the game does not depend on its analytics. Only a regular file is written (a FIFO or a
// device of that name is never waited on), and an unfinished last line left by an earlier
// game is ended before the next event, so every event stays a line of its own. A network service can replace it behind
// AnalyticsService.
//
// Install:  world.addSystem(std::make_unique<eng::LocalAnalytics>(dataFolder));
// Found by: world().system<eng::AnalyticsService>()
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/world.h"

namespace eng {

class DataFolder;

using AnalyticsData = std::map<std::string, nlohmann::json>;

class AnalyticsService : public Subsystem {
 public:
  virtual void customEvent(const std::string& name, const AnalyticsData& data) = 0;
};

class LocalAnalytics : public AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  explicit LocalAnalytics(const DataFolder& folder);
  ~LocalAnalytics() override;
  LocalAnalytics(const LocalAnalytics&) = delete;
  LocalAnalytics& operator=(const LocalAnalytics&) = delete;
  void customEvent(const std::string& name, const AnalyticsData& data) override;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  // Kept open between events: opening the file for one cost a level's first frame more
  // than the rest of the event.
  bool open();
  bool append(const std::string& text);

  int fd_ = -1;
  bool endLineFirst_ = false;  // the file ended in an unfinished line
  bool failureLogged_ = false;
};

// UTC time as ISO 8601 with milliseconds: "2024-05-01T12:34:56.789Z".
std::string isoTimeNow();

}  // namespace eng
