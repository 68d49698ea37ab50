/*
 * Checks flights on a fixed set of threads fed by a bounded queue. Submit hands back a future,
 * which Work fulfils; the mutex guards the queue and the stop flag.
 */
#include "server/check_pool.h"

namespace zef {

CheckPool::CheckPool(int threads, std::size_t queueLength, CheckLimits limits)
    : m_limits(limits), m_queueLength(queueLength) {
  for (int i = 0; i < threads; ++i) m_threads.emplace_back([this] { Work(); });
}

CheckPool::~CheckPool() {
  {
    // Set under the lock, so that no thread misses the waking between its test and its wait.
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  for (std::thread& thread : m_threads) thread.join();
}

std::optional<std::future<Result<CheckedFlight>>> CheckPool::Submit(std::string link) {
  std::future<Result<CheckedFlight>> answer;
  {
    std::lock_guard lock(m_mutex);
    if (m_jobs.size() >= m_queueLength) return std::nullopt;
    // The future is taken before the lock is released, as a worker may then move the job away.
    Job& job = m_jobs.emplace_back(Job{std::move(link), {}});
    answer = job.answer.get_future();
  }
  m_wake.notify_one();
  return answer;
}

void CheckPool::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [&] { return m_stopping || !m_jobs.empty(); });
      // Empty here means stopping: jobs already queued are still checked, so their futures get an
      // answer.
      if (m_jobs.empty()) return;
      job = std::move(m_jobs.front());
      m_jobs.pop_front();
    }
    // An exception leaving a thread would end the process.
    try {
      job.answer.set_value(CheckFlight(job.link, m_limits));
    } catch (const std::exception& e) {
      job.answer.set_value(Failure{std::string("the check failed: ") + e.what()});
    }
  }
}

}  // namespace zef
