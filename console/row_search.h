#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zef {

// Searches along a row of pixels for a colour, eight pixels at a time; a fill spends most of its
// time in them. Each returns an index into `pixels`.

// The first pixel of `colour`, or pixels.size() if there is none.
std::size_t Find(std::span<const std::uint8_t> pixels, std::uint8_t colour);
// The first pixel of another colour than `colour`, or pixels.size() if there is none.
std::size_t FindOther(std::span<const std::uint8_t> pixels, std::uint8_t colour);
// The last pixel of `colour`, or pixels.size() if there is none.
std::size_t FindLast(std::span<const std::uint8_t> pixels, std::uint8_t colour);

}  // namespace zef
