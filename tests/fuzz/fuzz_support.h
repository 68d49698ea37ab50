#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/script/reader.h"

namespace zef::testing {

// A broken invariant is a crash for libFuzzer, which then keeps the input that caused it.
[[noreturn]] inline void Fail(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
  std::abort();
}

#define ZEF_FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::zef::testing::Fail(#condition, __FILE__, __LINE__))

// Reads the fuzz input front to back; past the end every byte is 0.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  bool Empty() const { return m_at >= m_size; }
  std::uint8_t Next() { return m_at < m_size ? m_data[m_at++] : 0; }
  std::string_view Rest() const {
    return m_at < m_size ? std::string_view(reinterpret_cast<const char*>(m_data + m_at), m_size - m_at)
                         : std::string_view{};
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_at = 0;
};

inline ScriptCommand Command(ScriptCommand::Kind kind, std::uint16_t key = 0, std::string_view bytes = {},
                             Micros micros = 0) {
  ScriptCommand c;
  c.kind = kind;
  c.key = key;
  c.micros = micros;
  c.byteCount = static_cast<std::uint8_t>(bytes.size() < 2 ? bytes.size() : 2);
  for (std::size_t i = 0; i < c.byteCount; ++i) c.bytes[i] = bytes[i];
  return c;
}

// Whether `text` is well-formed UTF-8 (no overlong forms or surrogates are produced by the console,
// so only the shape of each sequence is checked).
inline bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x06 ? 2
                               : (lead >> 4) == 0x0E ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// Every trace line is one JSON object of UTF-8 with its control characters escaped.
inline void CheckTrace(std::string_view trace) {
  std::size_t at = 0;
  while (at < trace.size()) {
    const std::size_t end = trace.find('\n', at);
    ZEF_FUZZ_CHECK(end != std::string_view::npos);
    const std::string_view line = trace.substr(at, end - at);
    ZEF_FUZZ_CHECK(line.starts_with("{\"t\":") && line.ends_with("}"));
    for (char c : line) ZEF_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20);
    ZEF_FUZZ_CHECK(IsUtf8(line));
    at = end + 1;
  }
}

}  // namespace zef::testing
