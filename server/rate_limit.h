#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zef {

// At most `perMinute` sends a minute from one address, as a bucket of that many tokens that fills
// again at that pace: a burst of `perMinute` at once, then one every 60 / perMinute seconds. An IPv6
// address counts by its /64, the least a network hands one host. Kept in this server's memory: behind
// a balancer each server counts its own share.
class RateLimit {
 public:
  explicit RateLimit(int perMinute) : m_perMinute(perMinute) {}

  // Takes a token for `address` at `nowMicros` (a steady clock); false when the bucket is empty, with
  // the seconds until the next token in `retryAfter`.
  bool Take(std::string_view address, std::int64_t nowMicros, int& retryAfter);

 private:
  struct Bucket {
    double tokens;
    std::int64_t at;
  };
  static constexpr std::size_t kMaxAddresses = 100'000;

  void ForgetFull(std::int64_t nowMicros);

  int m_perMinute;
  std::mutex m_mutex;
  std::unordered_map<std::string, Bucket> m_buckets;
};

// The part of `address` that RateLimit counts by.
std::string RateKey(std::string_view address);

}  // namespace zef
