// Raw deflate, as the browser's CompressionStream("deflate-raw") makes it, and inflating with a cap.
#include <gtest/gtest.h>

#include "replay/raw_deflate.h"

namespace zef {
namespace {

// Checks the deflate pair by round trips, by one stream written out by hand, and by streams that
// must fail with an exact message. RawDeflate takes a list of parts and makes one stream of them;
// RawInflate takes the most bytes it may give back, and going past that is an error, not a
// shortened result.
TEST(RawDeflate, ReadsBackWhatItMakes) {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(i * 7 % 251);
  const std::string deflated = RawDeflate({bytes});
  EXPECT_LT(deflated.size(), bytes.size());
  const Result<std::string> inflated = RawInflate(deflated, bytes.size());
  ASSERT_TRUE(inflated) << inflated.Error();
  EXPECT_EQ(*inflated, bytes);
}

TEST(RawDeflate, PacksEachPartInBlocksOfItsOwn) {
  // Eight bytes with no repeats stand on both sides of a run of one letter, so the parts differ in
  // how well they pack. Together they inflate to 616 bytes, under the cap of 1000.
  const std::string random = "\x9C\x31\xE7\x05\xB8\x4A\xD2\x6F", plain(600, 'a');
  const Result<std::string> inflated = RawInflate(RawDeflate({random, plain, random}), 1000);
  ASSERT_TRUE(inflated) << inflated.Error();
  EXPECT_EQ(*inflated, random + plain + random);
}

TEST(RawDeflate, ReadsAStreamWithNoWrapper) {
  // One stored block, the last: its header bit, the length and its complement, the bytes.
  const Result<std::string> inflated = RawInflate(std::string("\x01\x05\x00\xFA\xFFhello", 10), 100);
  ASSERT_TRUE(inflated) << inflated.Error();
  EXPECT_EQ(*inflated, "hello");
}

TEST(RawDeflate, RefusesABombOnceItPassesTheLimit) {
  // Eight MiB of zeros pack about a thousandfold, to under 10,000 bytes, so the size of the input
  // gives no warning of the output.
  const std::string deflated = RawDeflate({std::string(8 << 20, '\0')});
  EXPECT_LT(deflated.size(), 10'000U);
  const Result<std::string> inflated = RawInflate(deflated, 256 * 1024);
  ASSERT_FALSE(inflated);
  EXPECT_EQ(inflated.Error(), "inflates to more than 262144 bytes");
}

TEST(RawDeflate, RefusesABrokenStream) {
  const std::string deflated = RawDeflate({std::string(1000, 'z') + "the end"});
  const struct {
    // In the last case 0x07 is binary 111: the flag of a last block, then block type 3, which
    // deflate reserves.
    std::string stream;
    const char* message;
  } cases[] = {
      {deflated.substr(0, deflated.size() - 2), "is cut short"},
      {"", "is cut short"},
      {deflated + "more", "goes on after the end of its deflate stream"},
      {"\x07\x00", "is no deflate stream (zlib: invalid block type)"},
  };
  for (const auto& c : cases) {
    const Result<std::string> inflated = RawInflate(c.stream, 1 << 20);
    ASSERT_FALSE(inflated) << c.message;
    EXPECT_EQ(inflated.Error(), c.message);
  }
}

}  // namespace
}  // namespace zef
