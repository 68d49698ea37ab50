/*
 * Gives tests a zefpilot to run through the shell and a folder to run it in. SetUp takes the
 * program from the environment and makes the folder, Script writes an input file there and returns
 * its path for the arguments of Zef, and TearDown removes the folder with all it holds.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/shell.h"

namespace zef::testing {

// The zefpilot under test (ZEF_BINARY), run through the shell, with a fresh folder for each test.
class ZefPilot : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* binary = std::getenv("ZEF_BINARY");
    ASSERT_NE(binary, nullptr) << "ZEF_BINARY names the zefpilot under test";
    m_binary = binary;
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    m_dir = std::filesystem::temp_directory_path() / ("zef_cli_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so what an earlier run left behind is cleared first.
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  std::filesystem::path Script(const std::string& text, const std::string& name = "keys.zs") {
    const std::filesystem::path path = m_dir / name;
    std::ofstream(path) << text;
    return path;
  }
  ShellResult Zef(const std::string& args) { return Shell(m_binary + " " + args); }

  std::string m_binary;
  std::filesystem::path m_dir;
};

}  // namespace zef::testing
