#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/result.h"

namespace zef {

// Raw deflate (RFC 1951, with no zlib or gzip wrapper around it), which a browser's
// CompressionStream("deflate-raw") makes and DecompressionStream("deflate-raw") reads: the parts one
// after the other, each ending a deflate block, so that each is packed by a Huffman code of its own.
std::string RawDeflate(const std::vector<std::string_view>& parts);

// The bytes a raw deflate stream holds. Fails when it is cut short, is no deflate stream, goes on after
// its end, or holds more than `limit` bytes: inflating stops there, so a small bomb never grows large.
Result<std::string> RawInflate(std::string_view deflated, std::size_t limit);

}  // namespace zef
