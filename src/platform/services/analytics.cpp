#include "platform/services/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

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
  if (std::filesystem::is_regular_file(file_, ec)) open();
}

LocalAnalytics::~LocalAnalytics() {
  if (fd_ >= 0) ::close(fd_);
}

bool LocalAnalytics::open() {
  // Without waiting: opening a FIFO to write would hold the game until something read it.
  // Read too, to see how the file ends; a file the game may only write to is still written.
  constexpr int kFlags = O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK;
  fd_ = ::open(file_.c_str(), O_RDWR | kFlags, 0644);
  if (fd_ < 0 && errno == EACCES) fd_ = ::open(file_.c_str(), O_WRONLY | kFlags, 0644);
  if (fd_ < 0) return false;
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  char last = '\n';
  endLineFirst_ = st.st_size > 0 && ::pread(fd_, &last, 1, st.st_size - 1) == 1 && last != '\n';
  return true;
}

bool LocalAnalytics::append(const std::string& text) {
  if (fd_ < 0 && !open()) return false;
  std::string bytes = endLineFirst_ ? "\n" + text : text;
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += size_t(n);
  }
  endLineFirst_ = false;
  return true;
}

void LocalAnalytics::customEvent(const std::string& name, const AnalyticsData& data) {
  nlohmann::json line = {{"time", isoTimeNow()}, {"event", name}, {"data", nlohmann::json::object()}};
  for (const auto& [key, value] : data) line["data"][key] = value;
  // Invalid UTF-8 in a text is written replaced rather than failing the event.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (append(text)) return;
  if (fd_ >= 0) ::close(fd_);  // opened again for the next event
  fd_ = -1;
  if (!failureLogged_) logError("analytics: cannot write to " + file_.string() + "; events are dropped");
  failureLogged_ = true;
}

}  // namespace eng
