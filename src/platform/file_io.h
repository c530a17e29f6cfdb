#pragma once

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
// it grows past that while being read) or is not a regular file.
std::vector<std::uint8_t> readFileBounded(const std::filesystem::path& path, std::size_t maxBytes);

// Replaces `path` with `bytes` so that a crash or a failed write at any moment
// leaves either the old file or the new one, whole: the bytes go to a new
// temporary file in the same folder, which is flushed to the disk and renamed
// over the target; then the folder is flushed so the rename itself lasts. On
// failure the temporary file is removed, the old file is untouched and
// FileError says why. A new file gets the permissions the process's umask
// allows; a replaced one keeps its own.
void replaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace eng
