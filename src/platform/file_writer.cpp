/*
 * Runs file writes on one background thread: write() queues a job under mutex_ and signals wake_,
 * and run() takes jobs from the front and passes them to replaceFileAtomically with the lock
 * released, so callers can queue more meanwhile. wait() watches waiting_ and busy_, and
 * takeResult() collects the outcome left in result_.
 */
#include "platform/file_writer.h"

#include <algorithm>
#include <exception>

#include "platform/file_io.h"

namespace eng {

FileWriter::FileWriter() : thread_([this] { run(); }) {}

FileWriter::~FileWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void FileWriter::write(std::filesystem::path path, std::vector<std::uint8_t> bytes) {
  {
    std::lock_guard lock(mutex_);
    ++handedOver_;
    auto same = std::find_if(waiting_.begin(), waiting_.end(), [&](const Job& j) { return j.path == path; });
    if (same != waiting_.end()) {
      same->bytes.swap(bytes);  // the old bytes are freed outside the lock
      ++replaced_;
    } else {
      waiting_.push_back(Job{std::move(path), std::move(bytes)});
    }
  }
  wake_.notify_one();
}

void FileWriter::wait() {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [this] { return waiting_.empty() && !busy_; });
}

std::optional<FileWriter::Result> FileWriter::takeResult() {
  std::lock_guard lock(mutex_);
  std::optional<Result> r = std::move(result_);
  // Moving out of an optional leaves it engaged, so without the reset the next call would return a
  // moved-from result as if it were new.
  result_.reset();
  return r;
}

std::uint64_t FileWriter::handedOver() const {
  std::lock_guard lock(mutex_);
  return handedOver_;
}

std::uint64_t FileWriter::replaced() const {
  std::lock_guard lock(mutex_);
  return replaced_;
}

void FileWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // stopping, and everything handed over is written
    Job job = std::move(waiting_.front());
    waiting_.pop_front();
    // The job has left the queue, so busy_ alone keeps wait() from returning during the write.
    busy_ = true;
    lock.unlock();
    Result r{job.path, {}};
    try {
      replaceFileAtomically(job.path, job.bytes);
    } catch (const std::exception& e) {
      r.error = e.what();
    }
    lock.lock();
    result_ = std::move(r);
    busy_ = false;
    if (waiting_.empty()) finished_.notify_all();
  }
}

}  // namespace eng
