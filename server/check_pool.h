#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/result.h"
#include "records/flight_check.h"

namespace zef {

// The threads that replay flights, one a core by default, and the flights waiting for them, at most
// `queueLength`. Replays are all processor work: the threads that talk to senders and to the database
// wait meanwhile, so a slow sender or a slow database never holds a core.
class CheckPool {
 public:
  CheckPool(int threads, std::size_t queueLength, CheckLimits limits);
  ~CheckPool();
  CheckPool(const CheckPool&) = delete;
  CheckPool& operator=(const CheckPool&) = delete;

  // The check of `link`, to come; nothing when the queue is full.
  std::optional<std::future<Result<CheckedFlight>>> Submit(std::string link);

 private:
  struct Job {
    std::string link;
    std::promise<Result<CheckedFlight>> answer;
  };
  void Work();

  CheckLimits m_limits;
  std::size_t m_queueLength;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<Job> m_jobs;
  bool m_stopping = false;
  std::vector<std::thread> m_threads;
};

}  // namespace zef
