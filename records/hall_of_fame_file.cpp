#include "records/hall_of_fame_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "records/data_folder.h"
#include "replay/replay.h"
#include "replay/replay_link.h"

namespace zef {

namespace fs = std::filesystem;

Result<fs::path> HallOfFameFile() {
  Result<fs::path> data = DataFolder();
  if (!data) return data;
  return *data / "hall-of-fame.txt";
}

Result<HallOfFame> LoadHallOfFame(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return HallOfFame{};
    return Failure{"cannot read the hall of fame " + file.string()};
  }
  std::stringstream text;
  text << in.rdbuf();
  Result<HallOfFame> hall = HallOfFame::Read(text.str());
  if (!hall) return Failure{file.string() + ": " + hall.Error()};
  return hall;
}

Result<void> SaveHallOfFame(const fs::path& file, const HallOfFame& hall) {
  if (Result<void> made = MakePrivateFolder(file.parent_path()); !made) return made;
  // A new file beside the old, then put in its place: a hall is never left half written.
  const fs::path fresh = file.string() + ".new";
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Failure{"cannot write the hall of fame " + fresh.string() + ": " + std::strerror(errno)};
  const std::string text = hall.Text();
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || std::rename(fresh.c_str(), file.c_str()) != 0) {
    ::unlink(fresh.c_str());
    return Failure{"cannot write the hall of fame " + file.string() + ": " + std::strerror(errno)};
  }
  return {};
}

void EnterWindowFlight(const FlightLog& flight, const fs::path& recording, std::time_t when) {
  if (!flight.score) return;
  const auto warn = [](const std::string& why) {
    std::cerr << "zefpilot: warning: the flight does not enter the hall of fame: " << why << "\n";
  };
  const Result<Replay> replay = ReadReplay(recording.string());
  if (!replay) return warn(replay.Error());
  const Result<std::string> link = MakeReplayLink(replay->script, replay->end);
  if (!link) return warn(link.Error());
  std::tm local{};
  localtime_r(&when, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
  const Result<fs::path> file = HallOfFameFile();
  if (!file) return warn(file.Error());
  Result<HallOfFame> hall = LoadHallOfFame(*file);
  if (!hall) return warn(hall.Error());
  if (!hall->Enter(*EntryOf(flight, date, *link))) return;
  if (const Result<void> saved = SaveHallOfFame(*file, *hall); !saved) return warn(saved.Error());
  std::cerr << "zefpilot: the flight enters the hall of fame (zefpilot --hall-of-fame lists it)\n";
}

int ListHallOfFame(std::string_view pageAddress) {
  const Result<fs::path> file = HallOfFameFile();
  if (!file) {
    std::cerr << "zefpilot: " << file.Error() << "\n";
    return 1;
  }
  const Result<HallOfFame> hall = LoadHallOfFame(*file);
  if (!hall) {
    std::cerr << "zefpilot: " << hall.Error() << "\n";
    return 1;
  }
  if (hall->Entries().empty()) {
    std::cout << "The hall of fame is empty: a flight flown to its debriefing in the window enters it.\n";
    return 0;
  }
  std::cout << "The hall of fame (" << file->string() << "); zefpilot --replay LINK plays a flight again:\n";
  int place = 0;
  for (const HallEntry& e : hall->Entries()) {
    std::printf("%2d. %4d  %s \"%s\", %s, %s\n    %s%s\n", ++place, static_cast<int>(e.score), e.pilotName.c_str(),
                e.callsign.c_str(), std::string(RankOf(e.score)).c_str(), e.date.c_str(),
                std::string(pageAddress).c_str(), e.link.c_str());
  }
  return 0;
}

}  // namespace zef
