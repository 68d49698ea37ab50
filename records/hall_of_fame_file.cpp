/*
 * Finds, loads, locks and replaces the file that holds the hall of fame, and judges entries by the
 * recordings their links carry. A missing file loads as an empty hall, and taking the lock makes
 * the folder, so the first change follows the same steps as a later one. OfferFlight compares
 * recordings before it lets Enter rank the entry.
 */
#include "records/hall_of_fame_file.h"

#include <algorithm>
#include <cerrno>

#include "host/script/script_file.h"
#include "records/data_folder.h"
#include "records/replace_file.h"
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
  std::error_code ec;
  // The link itself is looked at, not its target: one that points nowhere is not taken for an
  // empty hall.
  if (!fs::exists(fs::symlink_status(file, ec))) return HallOfFame{};
  const Result<std::string> text = ReadFileWithin(file.string(), HallOfFame::kMaxTextBytes, "hall of fame");
  if (!text) return Failure{text.Error()};
  Result<HallOfFame> hall = HallOfFame::Read(*text);
  if (!hall) return Failure{file.string() + ": " + hall.Error()};
  return hall;
}

Result<FileLock> LockHallOfFame(const fs::path& file, std::chrono::milliseconds patience) {
  if (Result<void> made = MakePrivateFolder(file.parent_path()); !made) return Failure{made.Error()};
  Result<FileLock> lock = FileLock::Take(file.string() + ".lock", patience);
  if (!lock) return Failure{"the hall of fame is busy: " + lock.Error()};
  return lock;
}

// The body does not use the lock; asking for it makes a caller take one first.
Result<void> SaveHallOfFame(const fs::path& file, const HallOfFame& hall, const FileLock& /*lock*/) {
  return ReplaceFileWhole(file, hall.Text(), "hall of fame");
}

std::string FlightOf(const HallEntry& entry) {
  Result<std::string> recording = ReadReplayLink(entry.link);
  return recording ? std::move(*recording) : entry.link;
}

Result<void> CheckHallEntry(const HallEntry& entry) {
  Result<Replay> replay = ReadReplay(entry.link);
  if (!replay) return Failure{replay.Error()};
  return CheckEntry(entry, std::move(replay->script));
}

HallPlace OfferFlight(HallOfFame& hall, const HallEntry& entry) {
  const std::string flight = FlightOf(entry);
  // Enter knows a repeat only by an equal link, so the recordings are compared here first, which
  // decodes held links anew on each offer.
  const bool there = std::any_of(hall.Entries().begin(), hall.Entries().end(),
                                 [&](const HallEntry& other) { return FlightOf(other) == flight; });
  if (there) return HallPlace::AlreadyThere;
  return hall.Enter(entry) ? HallPlace::Entered : HallPlace::NotAmongTheBest;
}

}  // namespace zef
