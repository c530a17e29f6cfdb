// A FIFO in a test's own folder, and a guard that a call on it returns without waiting
// for a writer: if it does wait, the guard fails the test and then opens and closes the
// FIFO's other end, which lets the call go on, so the test ends instead of hanging.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>

namespace testing_support {

inline void makeFifo(const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; }

inline void expectNoWaitOnFifo(const std::filesystem::path& fifo, const std::function<void()>& call) {
  auto done = std::async(std::launch::async, call);
  if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
    done.get();
    return;
  }
  ADD_FAILURE() << "waited on the FIFO " << fifo;
  for (int flags : {O_WRONLY | O_NONBLOCK, O_RDONLY | O_NONBLOCK}) {
    const int fd = ::open(fifo.c_str(), flags);
    if (fd >= 0) ::close(fd);
  }
  done.wait();
}

}  // namespace testing_support
