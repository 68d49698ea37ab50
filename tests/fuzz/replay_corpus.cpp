// The main of a fuzz target outside the libFuzzer build: feeds it every file of its corpus folder, so
// that the ordinary test run keeps each finding kept there fixed. Each file runs in a child process of
// its own, so that a broken invariant, a sanitizer's report or a crash names the file that caused it
// and the other files still run.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// How the target ended on one input, in words; empty when it returned.
std::string Run(const std::vector<char>& input) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return "cannot start a process for it";
  if (child == 0) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    std::exit(0);  // as a return from main, so that the leak checker of the sanitizer build looks too
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return "lost its process";
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  if (WEXITSTATUS(status) != 0) return "exited with status " + std::to_string(WEXITSTATUS(status));
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  std::vector<fs::path> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  if (error || files.empty()) {
    std::fprintf(stderr, "%s: no corpus in %s\n", argv[0], folder.c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());

  int failed = 0;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> input((std::istreambuf_iterator<char>(in)), {});
    const std::string problem = in.bad() ? "cannot be read" : Run(input);
    if (problem.empty()) continue;
    std::fprintf(stderr, "%s: %s failed: %s\n", argv[0], file.c_str(), problem.c_str());
    ++failed;
  }
  std::fprintf(stderr, "%s: %d of the %zu files of %s failed\n", argv[0], failed, files.size(), folder.c_str());
  return failed == 0 ? 0 : 1;
}
