// The soak: whole games from random key streams, each run by the real program headless, and checked
// afterwards: how it ended, the score it showed, the message it chose, and no sanitizer report.
//
//   soak [--binary PATH] [--games N] [--seed S] [--max-time S] [--jobs J] [--work DIR] [--wall-limit S]
//        [--verbose]
//   soak --print SEED    writes the script of the game with that seed
//
// The binary comes from --binary or the ZEF_BINARY environment variable. Game i plays the script of
// seed S + i; a failed game's script and messages are kept in DIR/failed/ for replaying.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "soak/check.h"
#include "soak/player.h"
#include "support/read_file.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace zef::testing {
namespace {

struct Options {
  std::string binary;
  // Seeds run upwards from the chosen one, so 100 games from seed 7 play seeds 7 to 106.
  int games = 100;
  std::uint64_t seed = 0;
  int maxTime = 120;    // machine seconds a game may last
  int jobs = 1;
  fs::path work;
  int wallLimit = 300;  // real seconds before a game counts as hung
  bool verbose = false;  // a line for every game
};

// Returns nothing when the arguments make no sense, and main then prints the usage. Every option
// but --verbose takes the next argument as its value, so one that comes last without a value is
// refused.
std::optional<Options> ReadOptions(int argc, char** argv) {
  Options options;
  if (const char* binary = std::getenv("ZEF_BINARY")) options.binary = binary;
  // Drawn afresh for each run unless --seed replaces it below; Run prints the seed it starts from,
  // so that a run can be repeated.
  options.seed = std::random_device{}();
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--verbose") {
      options.verbose = true;
      continue;
    }
    if (i + 1 >= argc) return std::nullopt;
    const std::string value = argv[++i];
    // Ends the process here, before the check for a binary, so printing a script needs none.
    // Options after it are not read.
    if (name == "--print") {
      std::cout << Player(std::stoull(value)).Script();
      std::exit(0);
    }
    if (name == "--binary") options.binary = value;
    else if (name == "--games") options.games = std::stoi(value);
    else if (name == "--seed") options.seed = std::stoull(value);
    else if (name == "--max-time") options.maxTime = std::stoi(value);
    else if (name == "--jobs") options.jobs = std::max(1, std::stoi(value));
    else if (name == "--work") options.work = value;
    else if (name == "--wall-limit") options.wallLimit = std::stoi(value);
    else return std::nullopt;
  }
  // Checked only after the loop, since --binary may supply what the environment did not.
  if (options.binary.empty()) return std::nullopt;
  // The process id keeps the folders of soaks running at the same time apart.
  if (options.work.empty()) options.work = fs::temp_directory_path() / ("zef-soak-" + std::to_string(::getpid()));
  return options;
}

// One game in flight: its own folder, its own process.
struct Game {
  std::uint64_t seed = 0;
  fs::path folder;
  // Zero or below marks the slot as free; Run sets it back to -1 once the game has been collected.
  pid_t pid = -1;
  Clock::time_point started;
  // Set once the wall limit has passed, so that the signal goes out only once and Finish can tell
  // a hang from a crash.
  bool killed = false;
};

// Starts the program on the game's script and returns the child's pid without waiting for it. The
// folder and script must already exist. If no process can be made, the whole soak ends with status
// 1.
pid_t Launch(const Options& options, const Game& game) {
  const std::string script = (game.folder / "script.txt").string();
  const std::string out = (game.folder / "out").string();
  const std::string err = (game.folder / "stderr.txt").string();
  const std::string maxTime = std::to_string(options.maxTime);
  // Built before the fork because allocating memory is not safe between fork and exec. The
  // pointers borrow from the strings above, which outlive the call, and the null pointer ends the
  // list for execv.
  std::vector<const char*> argv = {options.binary.c_str(), "--script", script.c_str(), "--out", out.c_str(),
                                   "--max-time", maxTime.c_str(), nullptr};
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only calls that are safe between fork and exec.
    const int errFile = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    // A child that cannot redirect its output ends with 126, and one that cannot run the binary
    // with 127, as a shell would report it. Finish sees either as an ordinary exit status.
    if (errFile < 0 || nowhere < 0 || ::dup2(errFile, 2) < 0 || ::dup2(nowhere, 1) < 0) ::_exit(126);
    ::execv(argv[0], const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  if (pid < 0) {
    std::perror("soak: fork");
    std::exit(1);
  }
  return pid;
}

void Start(const Options& options, Game& game, std::uint64_t seed, int slot) {
  game = Game{};
  game.seed = seed;
  game.folder = options.work / ("slot-" + std::to_string(slot));
  // The slot's last game left its trace and screen here; without this, a game that wrote none
  // would be judged by the old ones.
  fs::remove_all(game.folder);
  fs::create_directories(game.folder);
  // The temporary stream closes at the end of this statement, so the script is completely written
  // before Launch starts its reader.
  std::ofstream(game.folder / "script.txt") << Player(seed).Script();
  game.started = Clock::now();
  game.pid = Launch(options, game);
}

struct Tally {
  std::map<int, int> statuses;
  std::map<int, int> scores;
  // Games whose verdict has a score; debriefings counts those with a message, and a game may add
  // to both or neither.
  int flights = 0;
  int debriefings = 0;
  int failures = 0;
  double machineSeconds = 0;
};

void Finish(const Options& options, const Game& game, int waitStatus, Tally& tally) {
  Verdict verdict;
  // Asked first, because a game killed for hanging also counts as ended by a signal.
  if (game.killed) {
    verdict.failure = "no end after " + std::to_string(options.wallLimit) + " s of real time (a hang)";
  } else if (WIFSIGNALED(waitStatus)) {
    verdict.failure = "killed by signal " + std::to_string(WTERMSIG(waitStatus));
  } else {
    verdict = Check(WEXITSTATUS(waitStatus), ReadFile(game.folder / "stderr.txt"),
                    ReadFile(game.folder / "out" / "trace.jsonl"), ReadFile(game.folder / "out" / "screen.json"));
  }
  // A hung or signalled game never reaches Check, so it is counted under the status a fresh
  // Verdict holds.
  ++tally.statuses[verdict.status];
  tally.machineSeconds += verdict.machineSeconds;
  if (verdict.score) {
    ++tally.flights;
    ++tally.scores[*verdict.score];
  }
  if (verdict.message) ++tally.debriefings;
  if (options.verbose) {
    std::printf("soak: seed %llu: status %d, score %s, message %s, %.1f machine seconds\n",
                static_cast<unsigned long long>(game.seed), verdict.status,
                verdict.score ? std::to_string(*verdict.score).c_str() : "-",
                verdict.message ? std::to_string(*verdict.message).c_str() : "-", verdict.machineSeconds);
  }
  if (verdict.failure.empty()) return;

  ++tally.failures;
  const fs::path failed = options.work / "failed";
  // Copied out because the slot's folder is wiped by the next Start or at the end of Run.
  fs::create_directories(failed);
  const fs::path script = failed / ("seed-" + std::to_string(game.seed) + ".txt");
  fs::copy_file(game.folder / "script.txt", script, fs::copy_options::overwrite_existing);
  // A stderr file that cannot be copied is passed over, whereas a script that cannot be copied
  // throws, as the replay depends on it.
  std::error_code ignored;
  fs::copy_file(game.folder / "stderr.txt", failed / ("seed-" + std::to_string(game.seed) + ".stderr"),
                fs::copy_options::overwrite_existing, ignored);
  std::cerr << "soak: FAILED seed " << game.seed << ": " << verdict.failure << "\n  replay: " << options.binary
            << " --script " << script.string() << " --max-time " << options.maxTime << "\n";
}

// Keeps up to `jobs` games running from a single thread: each turn fills the free slots, collects
// at most one ended child and looks for games over the wall limit. With 2 jobs, 3 games and seed
// 10, seeds 10 and 11 start at once and 12 takes the slot that frees first.
int Run(const Options& options) {
  std::cout << "soak: " << options.games << " games from seed " << options.seed << ", " << options.maxTime
            << " machine seconds each at most, " << options.jobs << " at a time\n";
  const Clock::time_point begun = Clock::now();
  std::vector<Game> slots(static_cast<std::size_t>(options.jobs));
  Tally tally;
  int launched = 0;
  int running = 0;
  for (;;) {
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
      if (slots[slot].pid <= 0 && launched < options.games) {
        Start(options, slots[slot], options.seed + static_cast<std::uint64_t>(launched), static_cast<int>(slot));
        ++launched;
        ++running;
      }
    }
    // Free slots were just refilled, so nothing running means that no games are left to launch.
    if (running == 0) break;
    int waitStatus = 0;
    // Does not block, since the wall limits must be checked even while no game ends. It gives 0
    // when no child has ended, which matches no slot because free ones are skipped below.
    const pid_t done = ::waitpid(-1, &waitStatus, WNOHANG);
    for (Game& game : slots) {
      if (game.pid <= 0) continue;
      if (game.pid == done) {
        Finish(options, game, waitStatus, tally);
        game.pid = -1;
        --running;
      } else if (!game.killed && Clock::now() - game.started > std::chrono::seconds(options.wallLimit)) {
        ::kill(game.pid, SIGKILL);  // our own child; its end is collected above
        game.killed = true;
      }
    }
    // Sleeps only when nothing was collected, so games that end together are handled without a
    // delay between them.
    if (done <= 0) ::usleep(2000);
  }
  const double wall = std::chrono::duration<double>(Clock::now() - begun).count();

  std::cout << "soak: ended with";
  for (const auto& [status, count] : tally.statuses) std::cout << " " << count << " x status " << status;
  std::cout << "\nsoak: " << tally.flights << " flights, " << tally.debriefings << " debriefings; scores:";
  for (const auto& [score, count] : tally.scores) std::cout << " " << score << " (" << count << ")";
  std::printf("\nsoak: %.0f machine seconds in %.1f s of real time; %d failed\n", tally.machineSeconds, wall,
              tally.failures);
  std::error_code ignored;
  for (const Game& game : slots) {
    // A slot that never had a game, as when there are more jobs than games, has an empty path.
    if (!game.folder.empty()) fs::remove_all(game.folder, ignored);
  }
  fs::remove(options.work, ignored);  // only when nothing failed is it empty
  return tally.failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace zef::testing

int main(int argc, char** argv) {
  const std::optional<zef::testing::Options> options = zef::testing::ReadOptions(argc, argv);
  if (!options) {
    std::cerr << "usage: soak [--binary PATH] [--games N] [--seed S] [--max-time S] [--jobs J] [--work DIR]"
                 " [--wall-limit S] [--verbose] | --print SEED\n(the binary may also come from ZEF_BINARY)\n";
    return 2;
  }
  return zef::testing::Run(*options);
}
