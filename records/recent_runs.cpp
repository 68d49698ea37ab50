#include "records/recent_runs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "records/data_folder.h"
#include "records/file_lock.h"

namespace zef {

namespace {

namespace fs = std::filesystem;

// A run's number takes six digits at the least, and at most as many as an unsigned long long holds.
constexpr std::size_t kNumberDigits = 6, kMostNumberDigits = 18;

bool Digits(std::string_view text, std::size_t count) {
  return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A timestamp as a run's name holds it: YYYYMMDD-HHMMSS.
bool IsStamp(std::string_view text) {
  return text.size() == 15 && Digits(text.substr(0, 8), 8) && text[8] == '-' && Digits(text.substr(9), 6);
}

// A run's place among the others, oldest first: those named by the time alone (in the order of their
// names, as they were kept), then the numbered ones by their numbers.
struct Place {
  bool numbered = false;
  unsigned long long number = 0;
  std::string name;
  auto operator<=>(const Place&) const = default;
};

// Nothing for a file that is no recording of ours.
std::optional<Place> PlaceOf(const fs::path& file) {
  if (file.extension() != ".zs") return std::nullopt;
  const std::string stem = file.stem().string();
  const std::size_t dash = stem.find('-');
  if (dash != std::string::npos && dash >= kNumberDigits && dash <= kMostNumberDigits &&
      IsStamp(std::string_view(stem).substr(dash + 1)) && Digits(std::string_view(stem).substr(0, dash), dash)) {
    unsigned long long number = 0;
    std::from_chars(stem.data(), stem.data() + dash, number);
    return Place{true, number, stem};
  }
  // YYYYMMDD-HHMMSS, perhaps with -2, -3, ... for a second run within one second.
  if (stem.size() < 15 || !IsStamp(std::string_view(stem).substr(0, 15))) return std::nullopt;
  const std::string_view rest = std::string_view(stem).substr(15);
  if (!rest.empty() && (rest.size() > 4 || rest[0] != '-' || !Digits(rest.substr(1), rest.size() - 1))) {
    return std::nullopt;
  }
  return Place{false, 0, stem.substr(0, 15) + std::string(5 - rest.size(), ' ') + std::string(rest)};
}

// Whether another process writes `file` still: a window holds a shared lock on its run while it plays.
bool BeingWritten(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return busy;
}

struct Run {
  Place place;
  fs::path file;
  bool operator<(const Run& other) const { return place < other.place; }
};

std::vector<Run> Runs(const fs::path& folder) {
  std::vector<Run> runs;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (const std::optional<Place> place = PlaceOf(entry.path()); place && entry.is_regular_file(ec)) {
      runs.push_back({*place, entry.path()});
    }
  }
  std::sort(runs.begin(), runs.end());
  return runs;
}

void DeleteAllButTheLatest(const std::vector<Run>& runs) {
  std::error_code ec;
  for (std::size_t i = 0; i + kRecentRuns < runs.size(); ++i) {
    if (!BeingWritten(runs[i].file)) fs::remove(runs[i].file, ec);
  }
}

std::string NumberText(unsigned long long number) {
  std::string text = std::to_string(number);
  return std::string(text.size() < kNumberDigits ? kNumberDigits - text.size() : 0, '0') + text;
}

}  // namespace

Result<fs::path> RecentRunsFolder() {
  Result<fs::path> data = DataFolder();
  if (!data) return data;
  return *data / "runs";
}

Result<std::unique_ptr<RecordingFile>> OpenRecentRun(const fs::path& folder, std::time_t now) {
  if (Result<void> made = MakePrivateFolder(folder); !made) return Failure{made.Error()};
  Result<FileLock> lock = FileLock::Take(folder.string() + ".lock", kLockPatience);
  if (!lock) return Failure{lock.Error()};
  std::vector<Run> runs = Runs(folder);
  unsigned long long number = 1;
  for (const Run& run : runs) {
    if (run.place.numbered) number = std::max(number, run.place.number + 1);
  }
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const fs::path file = folder / (NumberText(number) + "-" + stamp + ".zs");
  // Made here, for the player alone, and held while the run is written.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Failure{"cannot write the recording " + file.string() + ": " + std::strerror(errno)};
  ::flock(fd, LOCK_SH);  // under the folder's lock, so no other window prunes meanwhile
  runs.push_back({*PlaceOf(file), file});
  DeleteAllButTheLatest(runs);
  return std::make_unique<RecordingFile>(file, fd, RecordingFile::WhenBroken::Remove);
}

}  // namespace zef
