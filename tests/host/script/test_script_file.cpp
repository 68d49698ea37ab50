// A file read whole within a limit: a regular file by its size before anything is read, a device or a
// pipe as it comes, and refused with a message that names it and the limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/script/script_file.h"

namespace zef {
namespace {

TEST(ScriptFile, IsReadWithinItsLimit) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zef_script_file";
  std::filesystem::create_directories(folder);
  const std::string full = (folder / "full.zs").string(), over = (folder / "over.zs").string();
  std::ofstream(full, std::ios::binary) << std::string(100, 'k');
  std::ofstream(over, std::ios::binary) << std::string(101, 'k');
  const struct {
    std::string path;
    std::string text;  // what is read, or the message
    bool read;
  } cases[] = {
      {full, std::string(100, 'k'), true},
      {over, "the script " + over + " holds more than 100 bytes, the most a script may hold", false},
      {"/dev/null", "", true},
      {"/dev/zero", "the script /dev/zero holds more than 100 bytes, the most a script may hold", false},
      {folder.string(), "cannot read the script " + folder.string() + ": Is a directory", false},
      {(folder / "none.zs").string(),
       "cannot read the script " + (folder / "none.zs").string() + ": No such file or directory", false},
  };
  for (const auto& c : cases) {
    const Result<std::string> text = ReadFileWithin(c.path, 100, "script");
    ASSERT_EQ(static_cast<bool>(text), c.read) << c.path;
    EXPECT_EQ(c.read ? *text : text.Error(), c.text) << c.path;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zef
