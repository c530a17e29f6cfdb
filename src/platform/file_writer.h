// Files written on a thread of their own, so that a frame never waits for the disk. The
// thread that hands bytes over goes on at once; the writer replaces each file atomically
// and durably (replaceFileAtomically: a temporary file flushed to the disk, renamed over
// the old one, the folder flushed). Writes of one file happen in the order they were
// handed over; bytes handed over while an earlier write of the same file still waits
// take its place, so only the newest reach the disk and none is written out of order.
//
//   eng::FileWriter writer;
//   writer.write(path, std::move(bytes));   // returns at once
//   writer.wait();                          // everything handed over is on the disk
//   if (auto done = writer.takeResult()) ... // how the latest finished write went
//
// The destructor finishes what was handed over before the thread ends, so quitting
// loses nothing.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class FileWriter {
 public:
  // How a finished write went: an empty error when the file is on the disk.
  struct Result {
    std::filesystem::path path;
    std::string error;
    bool ok() const { return error.empty(); }
  };

  FileWriter();
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Hands the file's new content over; a write of the same file still waiting is replaced.
  void write(std::filesystem::path path, std::vector<std::uint8_t> bytes);
  // Returns once every write handed over so far has finished (written or failed).
  void wait();
  // The result of the latest write finished since the last call, if any.
  std::optional<Result> takeResult();

  // Counts for tests and benchmarks: writes handed over, and those replaced while waiting.
  std::uint64_t handedOver() const;
  std::uint64_t replaced() const;

 private:
  struct Job {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
  };

  void run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;      // a job or the end for the writer
  std::condition_variable finished_;  // the writer has gone idle
  std::deque<Job> waiting_;
  bool busy_ = false;
  bool stopping_ = false;
  std::optional<Result> result_;
  std::uint64_t handedOver_ = 0;
  std::uint64_t replaced_ = 0;
  std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace eng
