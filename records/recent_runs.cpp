#include "records/recent_runs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "records/data_folder.h"

namespace zef {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kStampSize = 15;  // YYYYMMDD-HHMMSS

bool Digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A recording's place among the others, oldest first: its time, then its number within the second.
// Nothing for a file that is no recording of ours.
std::optional<std::pair<std::string, long>> Order(const fs::path& file) {
  if (file.extension() != ".zs") return std::nullopt;
  const std::string stem = file.stem().string();
  if (stem.size() < kStampSize || !Digits(stem.substr(0, 8)) || stem[8] != '-' || !Digits(stem.substr(9, 6))) {
    return std::nullopt;
  }
  const std::string_view rest = std::string_view(stem).substr(kStampSize);
  if (rest.empty()) return std::pair{stem, 1L};
  if (rest.size() > 4 || rest[0] != '-' || !Digits(rest.substr(1))) return std::nullopt;
  return std::pair{stem.substr(0, kStampSize), std::atol(stem.c_str() + kStampSize + 1)};
}

void DeleteAllButTheLatest(const fs::path& folder) {
  std::vector<std::pair<std::pair<std::string, long>, fs::path>> runs;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (const auto order = Order(entry.path()); order && entry.is_regular_file(ec))
      runs.emplace_back(*order, entry.path());
  }
  if (runs.size() <= static_cast<std::size_t>(kRecentRuns)) return;
  std::sort(runs.begin(), runs.end());
  for (std::size_t i = 0; i + kRecentRuns < runs.size(); ++i) fs::remove(runs[i].second, ec);
}

}  // namespace

Result<fs::path> RecentRunsFolder() {
  Result<fs::path> data = DataFolder();
  if (!data) return data;
  return *data / "runs";
}

Result<fs::path> OpenRecentRun(const fs::path& folder, std::time_t now, std::ofstream& out) {
  if (Result<void> made = MakePrivateFolder(folder); !made) return Failure{made.Error()};
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[kStampSize + 1];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  for (int n = 1; n < 100; ++n) {
    std::string name = stamp;
    if (n > 1) name.append("-").append(std::to_string(n));
    const fs::path file = folder / (name + ".zs");
    // Made here, for the player alone; a name already taken is left as it is.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return Failure{"cannot write the recording " + file.string() + ": " + std::strerror(errno)};
    ::close(fd);
    out.open(file, std::ios::binary | std::ios::trunc);
    if (!out) return Failure{"cannot write the recording " + file.string()};
    DeleteAllButTheLatest(folder);
    return file;
  }
  return Failure{"cannot write a recording into " + folder.string() + ": every name of this second is taken"};
}

}  // namespace zef
