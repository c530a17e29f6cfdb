/*
 * Reads whole files up to a size limit, and replaces files so that a reader opening the path finds
 * either the old content or the new. A replacement follows links to the real target, writes a
 * temporary beside it, renames that over the target and then flushes the folder. The temporary
 * shares the target's folder because rename cannot cross file systems. Leftover temporaries are
 * found by the name pattern the writer uses, and a file can also be moved aside under a dated
 * name. Failures to read, replace or move aside are thrown as FileError.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>
#include <system_error>

namespace eng {

namespace {

constexpr mode_t kNewFileMode = 0666;  // before the umask, as fopen creates files
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr int kMaxLinks = 40;  // as the kernel's own limit for a path
constexpr std::string_view kTemporaryTail = "XXXXXX";  // mkstemp's six letters and digits
constexpr int kMaxAsideNames = 100;

std::string reason(const std::string& what, const std::filesystem::path& path, int error) {
  return what + " " + path.string() + ": " + std::strerror(error);
}

// ENOENT alone becomes NotFound, so a caller can tell a missing file from other failures. The
// error number is a parameter because cleanup before the call may change errno.
[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
  throw FileError(error == ENOENT ? FileError::Kind::NotFound : FileError::Kind::Failed,
                  reason(what, path, error));
}

void refuseMode(const std::filesystem::path& path, mode_t mode, const std::string& what) {
  if (const std::string why = notAFileReason(mode); !why.empty()) {
    throw FileError(FileError::Kind::Failed, what + ": " + path.string() + " is " + why + ", not a regular file");
  }
}

// Refuses anything but a regular file at `path` (a missing one is fine).
void refuseNonFile(const std::filesystem::path& path, const std::string& what) {
  struct stat st {};
  // stat follows links, so a link is judged by what it leads to. If stat fails, nothing is refused
  // here and the later steps report the trouble.
  if (::stat(path.c_str(), &st) == 0) {
    refuseMode(path, st.st_mode, what);
  }
}

// A bare name such as "save.json" has an empty parent path, which cannot be opened as a folder;
// "." stands for it.
std::filesystem::path folderOf(const std::filesystem::path& path) {
  return path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
}

std::string temporaryPrefix(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".";
}

// For the target "save.json" the prefix is ".save.json.", 11 characters, so only names of 17
// characters ending in six letters or digits match, such as ".save.json.aB3xY9". The exact length
// keeps other files with the same prefix out.
bool isTemporaryName(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + kTemporaryTail.size() || !name.starts_with(prefix)) {
    return false;
  }
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    if (std::isalnum(static_cast<unsigned char>(name[i])) == 0) {
      return false;
    }
  }
  return true;
}

std::string localStamp(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local {};
  ::localtime_r(&t, &local);
  std::array<char, 32> text{};
  // No colons or spaces, so the text fits in a file name: 14:07:09 ends it as 140709.
  std::strftime(text.data(), text.size(), "%Y-%m-%d-%H%M%S", &local);
  return text.data();
}

// Closes the descriptor it holds when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int d) : fd(d) {}
  // Not copyable, as two owners would close the same descriptor twice.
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
    // Forgotten even when close() fails, so that the destructor does not close a number the system
    // may have given to another file by then.
    fd = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd;
};

// Returns 0 or the errno value. write() may take only part of the bytes: if it takes 60 of 100,
// the loop goes on with the remaining 40.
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
    // A replaced file keeps its permission bits, which the rename would otherwise swap for those
    // of the temporary.
    return st.st_mode & 07777;
  }
  // The umask can only be read by setting it, so it is put back at once. With a mask of 022 a new
  // file gets 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return kNewFileMode & ~mask;
}

// Writes, flushes and closes a new temporary file; returns its path.
std::filesystem::path writeTemporary(const std::filesystem::path& target,
                                     std::span<const std::uint8_t> bytes) {
  std::string name = (target.parent_path() / (temporaryPrefix(target) + std::string(kTemporaryTail))).string();
  const mode_t mode = modeForNewFile(target);
  // mkstemp writes the chosen letters into `name` itself, so the path is taken from it only
  // afterwards. It creates the file with mode 0600, hence the fchmod below.
  Descriptor fd(::mkstemp(name.data()));
  if (fd.get() < 0) {
    fail("cannot create a temporary file beside", target, errno);
  }
  const std::filesystem::path temp(name);
  int error = ::fchmod(fd.get(), mode) != 0 ? errno : 0;
  // Each step runs only if those before it succeeded, so `error` keeps the first failure.
  error = error != 0 ? error : writeAll(fd.get(), bytes);
  // Flushed before the caller renames it; otherwise a crash could leave the target's name on
  // content that never reached the disk.
  error = error != 0 ? error : (::fsync(fd.get()) != 0 ? errno : 0);
  // Closed on failure as well, but its error counts only if nothing failed earlier.
  const int closeError = fd.close();
  error = error != 0 ? error : closeError;
  if (error != 0) {
    ::unlink(temp.c_str());
    fail("cannot write the temporary file", temp, error);
  }
  return temp;
}

// The rename changes the folder, so it is sure to outlast a power cut only once the folder is
// flushed too. When this throws, the new content is already in place.
void syncFolder(const std::filesystem::path& folder) {
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Some file systems cannot sync a folder (EINVAL); the rename is done anyway.
  if (fd.get() < 0 || (::fsync(fd.get()) != 0 && errno != EINVAL)) {
    fail("the file was replaced, but its folder could not be flushed to the disk:", folder, errno);
  }
}

}  // namespace

// An empty text means a regular file; callers test for that.
std::string notAFileReason(mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "a special file";
}

// Follows links one at a time and returns the first path that is not a link. A path that does not
// exist is returned as well, so a link to a missing file gives the place where that file would be
// created. Up to 40 links are followed.
std::filesystem::path writeTarget(const std::filesystem::path& path) {
  std::filesystem::path at = path;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      return at;
    }
    std::error_code error;
    const std::filesystem::path next = std::filesystem::read_symlink(at, error);
    if (error) {
      fail("cannot read the link", at, error.value());
    }
    // A relative link counts from the folder that holds it, not from the working directory.
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  throw FileError(FileError::Kind::Failed, path.string() + " leads through more than " +
                                               std::to_string(kMaxLinks) + " links (a loop of links?)");
}

std::vector<std::uint8_t> readFileBounded(const std::filesystem::path& path, std::size_t maxBytes) {
  // Looked at before it is opened: opening a FIFO waits for a writer, and a device may
  // do anything. O_NONBLOCK covers one swapped in meanwhile; fstat then refuses it.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    fail("cannot open", path, errno);
  }
  refuseMode(path, st.st_mode, "cannot read");
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    fail("cannot open", path, errno);
  }
  // Asked again of the open descriptor, since the path may have come to name something else since
  // the first look.
  if (::fstat(fd.get(), &st) != 0) {
    fail("cannot read", path, errno);
  }
  refuseMode(path, st.st_mode, "cannot read");
  const auto tooLarge = [&] {
    return FileError(FileError::Kind::TooLarge, path.string() + " is larger than " +
                                                    std::to_string(maxBytes) + " bytes");
  };
  // Refuses a file known to be too large before reading any of it.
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
    // The size from fstat is not enough: a file can grow while it is read, and some special file
    // systems report 0. Checked before the chunk is added, so `bytes` never exceeds the limit.
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
      throw tooLarge();
    }
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
  }
}

void replaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  // Through a link to its target, so the link stays a link; a folder, FIFO or device
  // at the target is refused before anything is written beside it.
  const std::filesystem::path target = writeTarget(path);
  refuseNonFile(target, "cannot write");
  const std::filesystem::path temp = writeTemporary(target, bytes);
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    // Saved first, because unlink may change errno.
    const int error = errno;
    ::unlink(temp.c_str());
    fail("cannot replace", target, error);
  }
  syncFolder(folderOf(target));
}

// Returns how many were removed. Not to be run while the same file is being replaced, as the
// temporary in use matches the pattern too.
int removeStaleTemporaries(const std::filesystem::path& path) {
  std::filesystem::path target = path;
  try {
    target = writeTarget(path);
  } catch (const FileError&) {
    // a loop of links: only the folder of the path itself is looked at
  }
  const std::string prefix = temporaryPrefix(target);
  std::error_code error;
  int removed = 0;
  // With `error` given, a folder that cannot be opened yields no entries instead of throwing, and
  // the result is 0.
  for (const auto& entry : std::filesystem::directory_iterator(folderOf(target), error)) {
    struct stat st {};
    // lstat does not follow links, so a link with a matching name is left alone.
    if (!isTemporaryName(entry.path().filename().string(), prefix) || ::lstat(entry.path().c_str(), &st) != 0 ||
        !S_ISREG(st.st_mode)) {
      continue;
    }
    removed += ::unlink(entry.path().c_str()) == 0 ? 1 : 0;
  }
  return removed;
}

std::filesystem::path moveAsideDated(const std::filesystem::path& path, const std::string& label,
                                     std::chrono::system_clock::time_point when) {
  const std::filesystem::path target = writeTarget(path);
  const std::string base = target.filename().string() + "." + label + "-" + localStamp(when);
  // Tries the base name, then "-2" up to "-100".
  for (int n = 1; n <= kMaxAsideNames; ++n) {
    const std::filesystem::path aside = target.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
    struct stat st {};
    // A name counts as taken even if it is a link to nothing; rename would silently replace
    // whatever file has it.
    if (::lstat(aside.c_str(), &st) == 0) {
      continue;
    }
    if (::rename(target.c_str(), aside.c_str()) != 0) {
      fail("cannot move aside", target, errno);
    }
    return aside;
  }
  throw FileError(FileError::Kind::Failed, "cannot move aside " + target.string() + ": every name for it is taken");
}

}  // namespace eng
