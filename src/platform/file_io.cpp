#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {

constexpr mode_t kNewFileMode = 0666;  // before the umask, as fopen creates files
constexpr std::size_t kReadChunk = 64 * 1024;

std::string reason(const std::string& what, const std::filesystem::path& path, int error) {
  return what + " " + path.string() + ": " + std::strerror(error);
}

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
  throw FileError(error == ENOENT ? FileError::Kind::NotFound : FileError::Kind::Failed,
                  reason(what, path, error));
}

// Closes the descriptor it holds when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int d) : fd(d) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) {
      ::close(fd);
    }
  }
  int get() const { return fd; }
  // Closes now, reporting the error that close() can return after a write.
  int close() {
    const int result = ::close(fd);
    fd = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd;
};

int writeAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return 0;
}

mode_t modeForNewFile(const std::filesystem::path& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    return st.st_mode & 07777;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return kNewFileMode & ~mask;
}

// Writes, flushes and closes a new temporary file; returns its path.
std::filesystem::path writeTemporary(const std::filesystem::path& target,
                                     std::span<const std::uint8_t> bytes) {
  std::string name = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const mode_t mode = modeForNewFile(target);
  Descriptor fd(::mkstemp(name.data()));
  if (fd.get() < 0) {
    fail("cannot create a temporary file beside", target, errno);
  }
  const std::filesystem::path temp(name);
  int error = ::fchmod(fd.get(), mode) != 0 ? errno : 0;
  error = error != 0 ? error : writeAll(fd.get(), bytes);
  error = error != 0 ? error : (::fsync(fd.get()) != 0 ? errno : 0);
  const int closeError = fd.close();
  error = error != 0 ? error : closeError;
  if (error != 0) {
    ::unlink(temp.c_str());
    fail("cannot write the temporary file", temp, error);
  }
  return temp;
}

void syncFolder(const std::filesystem::path& folder) {
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Some file systems cannot sync a folder (EINVAL); the rename is done anyway.
  if (fd.get() < 0 || (::fsync(fd.get()) != 0 && errno != EINVAL)) {
    fail("the file was replaced, but its folder could not be flushed to the disk:", folder, errno);
  }
}

}  // namespace

std::vector<std::uint8_t> readFileBounded(const std::filesystem::path& path, std::size_t maxBytes) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    fail("cannot open", path, errno);
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    fail("cannot read", path, errno);
  }
  if (!S_ISREG(st.st_mode)) {
    throw FileError(FileError::Kind::Failed, path.string() + " is not a regular file");
  }
  const auto tooLarge = [&] {
    return FileError(FileError::Kind::TooLarge, path.string() + " is larger than " +
                                                    std::to_string(maxBytes) + " bytes");
  };
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    throw tooLarge();
  }
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> chunk(kReadChunk);
  for (;;) {
    const ssize_t n = ::read(fd.get(), chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      fail("cannot read", path, errno);
    }
    if (n == 0) {
      return bytes;
    }
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
      throw tooLarge();
    }
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
  }
}

void replaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path temp = writeTemporary(path, bytes);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    fail("cannot replace", path, error);
  }
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  syncFolder(folder);
}

}  // namespace eng
