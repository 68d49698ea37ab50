#pragma once

#include <filesystem>
#include <string>

#include "records/file_lock.h"
#include "records/hall_of_fame.h"

namespace zef {

// The window's hall of fame, hall-of-fame.txt in the data folder, in the form the page exports. Reading
// it needs no lock, for it is only ever replaced whole; a change is one step under its lock,
// hall-of-fame.txt.lock beside it: take the lock, load, change, save, let go.

// Where the hall is kept; fails when no data folder is known.
Result<std::filesystem::path> HallOfFameFile();

// The hall in `file`, at most HallOfFame::kMaxTextBytes; a file not there yet is an empty hall.
Result<HallOfFame> LoadHallOfFame(const std::filesystem::path& file);

// Takes the lock of the hall in `file` (making the folder, for the player's eyes alone, when missing),
// waiting up to `patience` for another zefpilot that changes it.
Result<FileLock> LockHallOfFame(const std::filesystem::path& file, std::chrono::milliseconds patience = kLockPatience);

// Writes `hall` to `file` whole or not at all, for the player's eyes alone, while `lock` is held.
Result<void> SaveHallOfFame(const std::filesystem::path& file, const HallOfFame& hall, const FileLock& lock);

// What a flight is, whatever the date it was entered on: the recording its link carries, as the
// recorder writes it (two links of one recording, deflated by the page and by zlib, are one flight); an
// entry whose link reads as no recording is its link.
std::string FlightOf(const HallEntry& entry);

// Whether `entry` plays to what it claims, as the page checks an imported entry: its link's recording
// replayed headless flies the pilot, the callsign and the score it states.
Result<void> CheckHallEntry(const HallEntry& entry);

// What became of a flight offered to a hall.
enum class HallPlace { Entered, AlreadyThere, NotAmongTheBest };

// Offers `entry` to `hall`: a flight already there, under any date, is not entered again.
HallPlace OfferFlight(HallOfFame& hall, const HallEntry& entry);

}  // namespace zef
