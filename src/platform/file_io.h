#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

class FileError : public std::runtime_error {
 public:
  enum class Kind {
    NotFound,  // nothing at the path
    TooLarge,  // beyond the caller's bound
    Failed,    // anything else; the message says what
  };

  FileError(Kind k, const std::string& message) : std::runtime_error(message), kind(k) {}

  Kind kind;
};

// The whole file, refused unread when it is larger than `maxBytes` (also if
// it grows past that while being read) or is not a regular file. A FIFO or a
// device is refused without waiting on it.
std::vector<std::uint8_t> readFileBounded(const std::filesystem::path& path, std::size_t maxBytes);

// Replaces `path` with `bytes` so that a crash or a failed write at any moment
// leaves either the old file or the new one, whole: the bytes go to a new
// temporary file in the same folder, which is flushed to the disk and renamed
// over the target; then the folder is flushed so the rename itself lasts. On
// failure the temporary file is removed, the old file is untouched and
// FileError says why. A new file gets the permissions the process's umask
// allows; a replaced one keeps its own.
//
// A symbolic link at `path` is written through: its target (created if it is
// missing) is replaced and the link stays. A folder, FIFO, device or socket
// there is refused with a FileError saying what it is; nothing is opened, so
// nothing blocks.
void replaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The file that writes to `path` reach: `path` itself, or where the symbolic
// links at `path` lead (followed one by one, relative to each link's folder),
// whether or not that file exists. Throws FileError for a link loop.
std::filesystem::path writeTarget(const std::filesystem::path& path);

// Why a file of this type (st_mode of stat) cannot be read or replaced as a
// file: "a folder", "a FIFO", "a device", ...; empty for a regular file.
std::string notAFileReason(mode_t mode);

// Removes the temporary files that replaceFileAtomically leaves beside the
// file for `path` when the process is killed mid-write (".NAME.XXXXXX"; only
// regular files of exactly that pattern). Returns how many were removed.
int removeStaleTemporaries(const std::filesystem::path& path);

// Moves the file for `path` (through links, as writes go) aside to
// "NAME.<label>-YYYY-MM-DD-HHMMSS" in the same folder, local time `when`,
// with "-2", "-3", ... added when that name is taken. Returns the new path;
// throws FileError when the move fails.
std::filesystem::path moveAsideDated(const std::filesystem::path& path, const std::string& label,
                                     std::chrono::system_clock::time_point when);

}  // namespace eng
