/*
 * Keeps a token bucket for each address and refills it only when that address sends again, from
 * the time passed since. Take holds the mutex throughout, finds the bucket by RateKey, and either
 * spends a token or works out the wait.
 */
#include "server/rate_limit.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zef {

std::string RateKey(std::string_view address) {
  in6_addr v6{};
  const std::string text(address);
  if (::inet_pton(AF_INET6, text.c_str(), &v6) != 1) return text;
  // Without this, all IPv4 senders in mapped form would share one bucket, since the first 64 bits
  // of such addresses are all zero.
  if (IN6_IS_ADDR_V4MAPPED(&v6)) {
    char v4[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &v6.s6_addr[12], v4, sizeof v4);
    return v4;
  }
  std::memset(&v6.s6_addr[8], 0, 8);
  char prefix[INET6_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET6, &v6, prefix, sizeof prefix);
  return std::string(prefix) + "/64";
}

bool RateLimit::Take(std::string_view address, std::int64_t nowMicros, int& retryAfter) {
  const double perMicro = m_perMinute / 60e6;
  std::lock_guard lock(m_mutex);
  if (m_buckets.size() >= kMaxAddresses) ForgetFull(nowMicros);
  auto [it, added] = m_buckets.try_emplace(RateKey(address), Bucket{static_cast<double>(m_perMinute), nowMicros});
  Bucket& bucket = it->second;
  bucket.tokens = std::min<double>(m_perMinute, bucket.tokens + static_cast<double>(nowMicros - bucket.at) * perMicro);
  bucket.at = nowMicros;
  if (bucket.tokens >= 1) {
    bucket.tokens -= 1;
    return true;
  }
  // Rounded up, so a sender who waits that long finds a token: at 30 a minute, 0.25 tokens lack
  // 0.75, which takes 1.5 s and is reported as 2.
  retryAfter = static_cast<int>(std::ceil((1 - bucket.tokens) / perMicro / 1e6));
  return false;
}

// A full bucket is as good as none: forgetting it loses nothing.
void RateLimit::ForgetFull(std::int64_t nowMicros) {
  const double perMicro = m_perMinute / 60e6;
  std::erase_if(m_buckets, [&](const auto& entry) {
    return entry.second.tokens + static_cast<double>(nowMicros - entry.second.at) * perMicro >= m_perMinute;
  });
}

}  // namespace zef
