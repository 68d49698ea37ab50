// The URL-safe base64 that a replay link's payload is written in.
#include <gtest/gtest.h>

#include "replay/base64url.h"

namespace zef {
namespace {

// Checks that the text form is exact both ways and that bad text is refused with an exact message.
// The fixed vectors pin the spelling, with '-' and '_' in the last one and no '=' anywhere, and
// the round trip covers the byte values and lengths they leave out.
TEST(Base64Url, WritesTheVectorsOfRfc4648WithoutPadding) {
  const struct {
    const char* bytes;
    const char* text;
  } cases[] = {{"", ""},           {"f", "Zg"},          {"fo", "Zm8"},          {"foo", "Zm9v"},
               {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF\xBF", "-_-_"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Base64UrlText(c.bytes), c.text);
    const Result<std::string> read = Base64UrlBytes(c.text);
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(*read, c.bytes);
  }
}

TEST(Base64Url, EveryByteReadsBack) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  // Dropping 0 to 5 leading bytes leaves 256 down to 251, so each remainder by three, and with it
  // each length of final group, comes up twice.
  for (std::size_t size = 0; size < 6; ++size) {
    const Result<std::string> read = Base64UrlBytes(Base64UrlText(bytes.substr(size)));
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(*read, bytes.substr(size));
  }
}

TEST(Base64Url, RefusesWhatIsNoneOfIt) {
  const struct {
    // A std::string, since one case has a zero byte in its middle, where a C string would end.
    std::string text;
    const char* message;
  } cases[] = {
      {"Zm9vY", "is of a length that no base64 makes"},
      {"Zm+v", "holds '+', which is no base64url character"},
      {"Zm8=", "holds '=', which is no base64url character"},
      {std::string("Zm\0v", 4), "holds byte 0, which is no base64url character"},
      {"Zm v", "holds byte 32, which is no base64url character"},
  };
  for (const auto& c : cases) {
    const Result<std::string> read = Base64UrlBytes(c.text);
    ASSERT_FALSE(read) << c.message;
    EXPECT_EQ(read.Error(), c.message);
  }
}

}  // namespace
}  // namespace zef
