#include "console/row_search.h"

#include <bit>
#include <cstring>

namespace zef {

namespace {

using Word = std::uint64_t;
constexpr std::size_t kWordBytes = sizeof(Word);
constexpr Word kOnes = 0x0101010101010101;  // one in every byte
constexpr Word kTops = kOnes * 0x80;         // the top bit of every byte
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

Word Load(const std::uint8_t* at) {
  Word word;
  std::memcpy(&word, at, kWordBytes);
  return word;
}

// The top bit of each byte of `word` that is not zero. The sum stays within each byte, so unlike
// the usual zero-byte test this one flags no byte falsely, and the last flagged byte is as exact
// as the first.
Word NonZeroBytes(Word word) { return (((word & ~kTops) + ~kTops) | word) & kTops; }

// The place in memory of the first and the last byte flagged in `flags`, which is not zero.
std::size_t FirstFlagged(Word flags) {
  return static_cast<std::size_t>(kLittleEndian ? std::countr_zero(flags) : std::countl_zero(flags)) / 8;
}
std::size_t LastFlagged(Word flags) {
  return kWordBytes - 1 -
         static_cast<std::size_t>(kLittleEndian ? std::countl_zero(flags) : std::countr_zero(flags)) / 8;
}

}  // namespace

std::size_t Find(std::span<const std::uint8_t> pixels, std::uint8_t colour) {
  if (pixels.empty()) return 0;
  const auto* found = static_cast<const std::uint8_t*>(std::memchr(pixels.data(), colour, pixels.size()));
  return found == nullptr ? pixels.size() : static_cast<std::size_t>(found - pixels.data());
}

std::size_t FindOther(std::span<const std::uint8_t> pixels, std::uint8_t colour) {
  const Word pattern = kOnes * colour;
  std::size_t at = 0;
  for (; at + kWordBytes <= pixels.size(); at += kWordBytes) {
    const Word others = NonZeroBytes(Load(pixels.data() + at) ^ pattern);
    if (others != 0) return at + FirstFlagged(others);
  }
  for (; at < pixels.size(); ++at) {
    if (pixels[at] != colour) return at;
  }
  return pixels.size();
}

std::size_t FindLast(std::span<const std::uint8_t> pixels, std::uint8_t colour) {
  const Word pattern = kOnes * colour;
  std::size_t end = pixels.size();
  for (; end >= kWordBytes; end -= kWordBytes) {
    const Word matches = ~NonZeroBytes(Load(pixels.data() + end - kWordBytes) ^ pattern) & kTops;
    if (matches != 0) return end - kWordBytes + LastFlagged(matches);
  }
  for (; end > 0; --end) {
    if (pixels[end - 1] == colour) return end - 1;
  }
  return pixels.size();
}

}  // namespace zef
