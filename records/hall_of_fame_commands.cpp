/*
 * Puts flights into the window's hall of fame, lists it, and merges an exported one into it. The
 * window's recording is read, and an import's recordings are played, before the lock is taken; the
 * change itself then runs as lock, load, offer, save, with the lock held by a local until the
 * function returns. Listing takes no lock and leaves the file alone, even when it refuses a
 * flight. Listing and importing turn failures into an exit status, while a window flight only
 * warns.
 */
#include "records/hall_of_fame_commands.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <vector>

#include "host/script/script_file.h"
#include "records/hall_of_fame_file.h"
#include "replay/replay.h"
#include "replay/replay_link.h"

namespace zef {

namespace fs = std::filesystem;

namespace {

// "Maverick "Red Five", 2000 points": the names were read as plain text, safe on a terminal.
std::string Who(const HallEntry& e) {
  return e.pilotName + " \"" + e.callsign + "\", " + std::to_string(static_cast<int>(e.score)) + " points";
}

}  // namespace

void EnterWindowFlight(const FlightLog& flight, const fs::path& recording, std::time_t when) {
  // Without a rating there is nothing to enter; this also keeps the dereference of EntryOf below
  // from meeting an empty optional.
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
  // The form must be the one that Lines accepts: an entry saved with another would make the whole
  // hall fail to load.
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
  const Result<fs::path> file = HallOfFameFile();
  if (!file) return warn(file.Error());
  // Load, change and save under the lock: a window or an import beside this one waits its turn.
  const Result<FileLock> lock = LockHallOfFame(*file);
  if (!lock) return warn(lock.Error());
  Result<HallOfFame> hall = LoadHallOfFame(*file);
  if (!hall) return warn(hall.Error());
  // The hall is unchanged unless the flight entered, so otherwise the file is not written.
  if (OfferFlight(*hall, *EntryOf(flight, date, *link)) != HallPlace::Entered) return;
  if (const Result<void> saved = SaveHallOfFame(*file, *hall, *lock); !saved) return warn(saved.Error());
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
    return 2;
  }
  // Listed as the page imports: only a flight whose recording plays to what it claims.
  std::vector<HallEntry> shown;
  for (const HallEntry& e : hall->Entries()) {
    if (const Result<void> checked = CheckHallEntry(e); !checked) {
      std::cerr << "zefpilot: the flight of " << Who(e) << " in " << file->string()
                << " is refused: " << checked.Error() << "\n";
    } else {
      shown.push_back(e);
    }
  }
  // A single refused flight gives 2, even when the rest are listed; an empty hall compares 0 with
  // 0 and gives 0.
  const int status = shown.size() == hall->Entries().size() ? 0 : 2;
  if (hall->Entries().empty()) {
    std::cout << "The hall of fame is empty: a flight flown to its debriefing in the window enters it.\n";
    return status;
  }
  if (shown.empty()) {
    std::cout << "The hall of fame holds no flight that its replay flies to.\n";
    return status;
  }
  std::cout << "The hall of fame (" << file->string() << "); zefpilot --replay LINK plays a flight again:\n";
  int place = 0;
  // Places are counted over the flights shown: when the second of three is refused, the third is
  // listed as 2.
  for (const HallEntry& e : shown) {
    // The views are copied into strings because %s needs a terminating zero, which a string_view
    // does not promise.
    std::printf("%2d. %4d  %s \"%s\", %s, %s\n    %s%s\n", ++place, static_cast<int>(e.score), e.pilotName.c_str(),
                e.callsign.c_str(), std::string(RankOf(e.score)).c_str(), e.date.c_str(),
                std::string(pageAddress).c_str(), e.link.c_str());
  }
  return status;
}

int ImportHallOfFame(const std::string& path) {
  const auto fail = [](const std::string& why, int status) {
    std::cerr << "zefpilot: " << why << "\n";
    return status;
  };
  const Result<std::string> text = ReadFileWithin(path, HallOfFame::kMaxTextBytes, "hall of fame");
  if (!text) return fail(text.Error(), 2);
  const Result<std::vector<HallLine>> lines = HallOfFame::Lines(*text);
  if (!lines) return fail(path + ": " + lines.Error(), 2);
  const Result<fs::path> file = HallOfFameFile();
  if (!file) return fail(file.Error(), 1);

  // Each flight checked by its replay before the lock is taken, which the others wait for meanwhile.
  struct Offer {
    // Points into `lines`, which must stay unchanged while the offers are in use.
    const HallLine* line;
    std::string said;  // what became of it
    bool checked = false;
  };
  std::vector<Offer> offers;
  std::vector<std::string> flights;
  int refused = 0, twice = 0;
  for (const HallLine& line : *lines) {
    Offer& offer = offers.emplace_back(Offer{&line, {}});
    std::string flight = FlightOf(line.entry);
    // Taken before the push, so `earlier` is the old size when the flight is new. For flights A,
    // B, A the third finds 0, and 0 + 1 < 3 marks it a repeat; for A, B, C it gets 2, and 2 + 1 <
    // 3 is false. Every line adds a flight, repeats too, so the index also fits `lines`.
    const std::size_t earlier =
        static_cast<std::size_t>(std::find(flights.begin(), flights.end(), flight) - flights.begin());
    flights.push_back(std::move(flight));
    if (earlier + 1 < flights.size()) {
      offer.said = "given twice: it is the flight of line " + std::to_string((*lines)[earlier].number);
      ++twice;
    } else if (const Result<void> checked = CheckHallEntry(line.entry); !checked) {
      offer.said = "refused: " + checked.Error();
      ++refused;
    } else {
      offer.checked = true;
    }
  }

  int entered = 0, there = 0, below = 0;
  const Result<FileLock> lock = LockHallOfFame(*file);
  if (!lock) return fail(lock.Error(), 1);
  Result<HallOfFame> hall = LoadHallOfFame(*file);
  if (!hall) return fail(hall.Error() + "; nothing is imported into it", 2);
  for (Offer& offer : offers) {
    if (!offer.checked) continue;
    const HallPlace place = OfferFlight(*hall, offer.line->entry);
    offer.said = place == HallPlace::Entered        ? "entered"
                 : place == HallPlace::AlreadyThere ? "already in the hall of fame"
                                                    : "not among the ten best";
    // The conditional yields the counter itself, not a copy, so ++ changes it.
    ++(place == HallPlace::Entered ? entered : place == HallPlace::AlreadyThere ? there : below);
  }
  if (entered > 0) {
    if (const Result<void> saved = SaveHallOfFame(*file, *hall, *lock); !saved) return fail(saved.Error(), 1);
  }

  // Told only after the save, so no flight is called entered when writing failed.
  for (const Offer& offer : offers) {
    std::cout << path << ":" << offer.line->number << ": " << Who(offer.line->entry) << ": " << offer.said << "\n";
  }
  std::cout << entered << " of " << offers.size() << " flights imported into " << file->string();
  std::string notes;
  for (const auto& [count, what] : {std::pair{refused, "refused"}, std::pair{twice, "given twice"},
                                    std::pair{there, "already there"}, std::pair{below, "not among the ten best"}}) {
    if (count > 0) notes += (notes.empty() ? "" : ", ") + std::to_string(count) + " " + what;
  }
  std::cout << (notes.empty() ? "" : ": " + notes) << "\n";
  // Repeats, flights already there and those below the tenth place leave the status at 0; a
  // refused one makes it 2, even when others entered.
  return refused > 0 ? 2 : 0;
}

}  // namespace zef
