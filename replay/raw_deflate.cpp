#include "replay/raw_deflate.h"

#include <zlib.h>

#include <array>

namespace zef {

namespace {

// Negative window bits ask zlib for the raw stream; 15 is the largest window, as the browser's.
constexpr int kRawWindowBits = -15;

}  // namespace

std::string RawDeflate(const std::vector<std::string_view>& parts) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kRawWindowBits, 9, Z_DEFAULT_STRATEGY);
  std::string out;
  std::array<char, 16384> chunk;
  // zlib asks to be called again with the same flush for as long as it fills the space it is given.
  const auto pour = [&](int flush) {
    do {
      stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
      stream.avail_out = static_cast<uInt>(chunk.size());
      deflate(&stream, flush);
      out.append(chunk.data(), chunk.size() - stream.avail_out);
    } while (stream.avail_out == 0);
  };
  for (const std::string_view part : parts) {
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(part.data()));
    stream.avail_in = static_cast<uInt>(part.size());
    pour(Z_BLOCK);
  }
  pour(Z_FINISH);
  deflateEnd(&stream);
  return out;
}

Result<std::string> RawInflate(std::string_view deflated, std::size_t limit) {
  z_stream stream{};
  if (inflateInit2(&stream, kRawWindowBits) != Z_OK) return Failure{"cannot be inflated: zlib has no memory"};
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
  stream.avail_in = static_cast<uInt>(deflated.size());
  std::string out;
  std::array<char, 16384> chunk;
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = static_cast<uInt>(chunk.size());
    status = inflate(&stream, Z_NO_FLUSH);
    const std::size_t made = chunk.size() - stream.avail_out;
    if (out.size() + made > limit) {
      inflateEnd(&stream);
      return Failure{"inflates to more than " + std::to_string(limit) + " bytes"};
    }
    out.append(chunk.data(), made);
  }
  const std::string zlibSays = stream.msg != nullptr ? stream.msg : "";
  const bool after = stream.avail_in > 0;
  inflateEnd(&stream);
  if (status == Z_STREAM_END) {
    if (after) return Failure{"goes on after the end of its deflate stream"};
    return out;
  }
  // With all the input given, zlib asks for more only of a stream that is cut short.
  if (status == Z_BUF_ERROR) return Failure{"is cut short"};
  return Failure{"is no deflate stream (zlib: " + (zlibSays.empty() ? std::string("error") : zlibSays) + ")"};
}

}  // namespace zef
