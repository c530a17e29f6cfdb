#include "platform/services/data_folder.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log.h"

namespace eng {

namespace {
constexpr size_t kMaxFileName = 255;

std::filesystem::path preferenceFolder() {
  char* p = SDL_GetPrefPath(DataFolder::kOrganisation, DataFolder::kApplication);
  if (!p) throw std::runtime_error(std::string("no per-user data folder: ") + SDL_GetError());
  std::filesystem::path folder(p);
  SDL_free(p);
  return folder;
}
}  // namespace

void checkPlainFileName(std::string_view name) {
  auto refuse = [&](const char* why) {
    throw BadFileName("refused data file name '" + std::string(name) + "': " + why);
  };
  if (name.empty()) refuse("it is empty");
  if (name.size() > kMaxFileName) refuse("it is too long");
  if (name == "." || name == "..") refuse("it names a folder");
  for (char c : name) {
    if (c == '/' || c == '\\') refuse("it holds a path separator");
    if (static_cast<unsigned char>(c) < 0x20) refuse("it holds a control character");
  }
}

DataFolder::DataFolder(const std::string& overrideFolder) {
  if (overrideFolder.empty()) {
    folder_ = preferenceFolder();
  } else {
    folder_ = overrideFolder;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (!std::filesystem::is_directory(folder_))
      throw std::runtime_error("cannot make the data folder '" + overrideFolder + "'" +
                               (ec ? ": " + ec.message() : std::string()));
  }
  hold();
}

DataFolder::~DataFolder() {
  if (holdFd_ >= 0) ::close(holdFd_);  // lets go of the hold
}

void DataFolder::hold() {
  // An advisory lock on the folder itself (no file of its own to leave behind): only another
  // copy of this program asks for it. Where it cannot be taken for another reason (a file
  // system without locks) nothing is known of other copies, and this one goes on as before.
  auto refused = [&] {
    logError("The data folder " + folder_.string() + " could not be held against a second copy of the game: " +
             std::strerror(errno));
  };
  holdFd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (holdFd_ < 0) return refused();
  if (::flock(holdFd_, LOCK_EX | LOCK_NB) == 0) return;
  heldByAnother_ = errno == EWOULDBLOCK;
  if (!heldByAnother_) refused();
  ::close(holdFd_);
  holdFd_ = -1;
}

std::filesystem::path DataFolder::path(std::string_view fileName) const {
  checkPlainFileName(fileName);
  return folder_ / std::filesystem::path(std::string(fileName));
}

bool DataFolder::exists(std::string_view fileName) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(path(fileName), ec);
}

}  // namespace eng
