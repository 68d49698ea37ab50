#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "console/result.h"

namespace zef {

// Connections to the hall's database, made as threads need them, at most `max` at once, and kept for the
// next thread; a thread that finds them all out waits until one comes back or is let go.
template <class Connection>
class ConnectionPool {
 public:
  explicit ConnectionPool(std::size_t max) : m_max(max) {}

  // A kept connection, or a new one from `connect` when fewer than the most are made.
  template <class Connect>
  Result<std::unique_ptr<Connection>> Take(const Connect& connect) {
    {
      std::unique_lock lock(m_mutex);
      m_returned.wait(lock, [&] { return !m_idle.empty() || m_made < m_max; });
      if (!m_idle.empty()) {
        std::unique_ptr<Connection> connection = std::move(m_idle.back());
        m_idle.pop_back();
        return connection;
      }
      ++m_made;
    }
    Result<std::unique_ptr<Connection>> made = connect();
    if (!made) LetGo();
    return made;
  }

  // `connection` back, kept for the next thread; or let go when it no longer stands, so that the next
  // thread may make another.
  void Give(std::unique_ptr<Connection> connection, bool stands = true) {
    if (!stands) return LetGo();
    std::lock_guard lock(m_mutex);
    m_idle.push_back(std::move(connection));
    m_returned.notify_one();
  }

 private:
  void LetGo() {
    std::lock_guard lock(m_mutex);
    --m_made;
    m_returned.notify_one();
  }

  std::size_t m_max;
  std::mutex m_mutex;
  std::condition_variable m_returned;
  std::vector<std::unique_ptr<Connection>> m_idle;
  std::size_t m_made = 0;
};

}  // namespace zef
