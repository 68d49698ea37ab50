// Writes every finite float as the trace does and as it did before its digits had a generator of their
// own (printf's digits of each precision in turn, until strtof reads them back), and reports where the two
// differ; and, for information, where the trace differs from std::to_chars. Too long for the test run:
// `check_all_floats [STRIDE]` checks every STRIDE-th bit pattern (default 1: all of them).
#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/json.h"

namespace {

// The value is the first digit, a point, the other digits, times ten to the exponent: 150 is held
// as "15" and 2.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// Tries one significant digit, then two, and so on, and keeps the first text that strtof reads
// back as the same float. Precision 8 means nine significant digits, which are enough for any
// float, so the loop stops there at the latest.
Decimal ReferenceDigits(float value) {
  char text[32];
  for (int precision = 0;; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value || precision == 8) break;
  }
  Decimal decimal;
  const char* c = text;
  for (; *c != 'e'; ++c) {
    if (*c != '.') decimal.digits += *c;
  }
  decimal.exponent = std::atoi(c + 1);
  while (decimal.digits.size() > 1 && decimal.digits.back() == '0') decimal.digits.pop_back();
  return decimal;
}

// Builds both the scientific and the fixed form and returns the shorter; a tie goes to the fixed
// one. 100000 becomes "1e+05", five characters against six, while 0.00015 stays fixed, since
// "1.5e-04" is seven characters as well.
std::string ReferenceShortest(float value, const Decimal& d) {
  const int count = static_cast<int>(d.digits.size());
  std::string scientific = d.digits.substr(0, 1);
  if (count > 1) scientific.append(".").append(d.digits, 1);
  char power[16];
  std::snprintf(power, sizeof power, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  scientific += power;

  std::string fixed;
  if (d.exponent < 0) {
    fixed = "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  } else if (d.exponent + 1 >= count) {
    // The whole number is printed exactly, not as its shortest digits padded with zeros: 2 to the
    // 30th has the digits 10737418 but must come out as 1073741824. The largest float has 39
    // digits, so 48 bytes are enough.
    char whole[48];
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
    fixed = whole;
  } else {
    fixed = d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1)) + "." +
            d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
  }
  return scientific.size() < fixed.size() ? scientific : fixed;
}

std::string ReferenceJsonNumber(float value) {
  std::string out;
  if (std::signbit(value)) out += '-';
  if (value == 0.0f) return out + '0';
  const float magnitude = std::fabs(value);
  // Whole numbers below 100000 are written plainly and skip the search for the shorter form. They
  // have five digits at most, which fit the buffer of eight.
  if (magnitude < 1e5f && magnitude == std::trunc(magnitude)) {
    char digits[8];
    return out.append(digits, std::to_chars(digits, digits + sizeof digits, static_cast<int>(magnitude)).ptr);
  }
  return out + ReferenceShortest(magnitude, ReferenceDigits(magnitude));
}

std::string ToChars(float value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

struct Tally {
  std::uint64_t checked = 0;
  std::uint64_t mismatches = 0;
  std::uint64_t unlikeToChars = 0;
};

// 64 bits wide because the count of patterns, 2 to the 32nd, is one more than a 32-bit integer can
// hold.
constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32;
constexpr std::uint64_t kChunk = std::uint64_t{1} << 22;
constexpr std::uint64_t kShown = 10;  // of each kind, by each thread

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number is read as 0 by strtoull, so it ends in the usage message just as a
  // stride of 0 does.
  const std::uint64_t stride = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
  if (stride == 0) {
    std::fprintf(stderr, "usage: check_all_floats [STRIDE]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  std::atomic<std::uint64_t> nextChunk{0};
  std::mutex mutex;
  Tally total;
  auto work = [&] {
    Tally tally;
    std::string written;
    // The atomic increment gives each of the 1024 chunks to exactly one thread, and a thread that
    // finishes early simply takes another.
    for (std::uint64_t chunk; (chunk = nextChunk++) * kChunk < kPatterns;) {
      for (std::uint64_t bits = chunk * kChunk; bits < (chunk + 1) * kChunk; ++bits) {
        // The stride is applied to the pattern itself, not to a count kept by the thread, so the
        // same floats are checked however the chunks are shared out.
        if (bits % stride != 0) continue;
        const auto pattern = static_cast<std::uint32_t>(bits);
        float value = 0;
        std::memcpy(&value, &pattern, sizeof value);
        if (!std::isfinite(value)) continue;
        ++tally.checked;
        written.clear();
        zef::AppendJsonNumber(written, value);
        const std::string reference = ReferenceJsonNumber(value);
        // The tally grows on each mismatch, since the increment is part of the test; just the
        // printing stops after the first ten.
        if (written != reference && tally.mismatches++ < kShown)
          std::printf("mismatch: %08x written %s, before %s\n", pattern, written.c_str(), reference.c_str());
        if (const std::string expected = ToChars(value); written != expected && tally.unlikeToChars++ < kShown)
          std::printf("unlike to_chars: %08x written %s, to_chars %s\n", pattern, written.c_str(), expected.c_str());
      }
    }
    const std::lock_guard lock(mutex);
    total.checked += tally.checked;
    total.mismatches += tally.mismatches;
    total.unlikeToChars += tally.unlikeToChars;
  };
  // hardware_concurrency may return 0 when the number is unknown; one thread then does all the
  // work.
  std::vector<std::thread> threads(std::max(1U, std::thread::hardware_concurrency()));
  for (auto& thread : threads) thread = std::thread(work);
  for (auto& thread : threads) thread.join();
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  std::printf("%llu finite floats checked on %zu threads in %.1f s: %llu mismatches, %llu unlike to_chars\n",
              static_cast<unsigned long long>(total.checked), threads.size(), seconds.count(),
              static_cast<unsigned long long>(total.mismatches), static_cast<unsigned long long>(total.unlikeToChars));
  // Differences from to_chars are reported but do not affect the exit status.
  return total.mismatches == 0 ? 0 : 1;
}
