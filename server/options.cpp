/*
 * Turns the command line into ServerOptions, or into a sentence saying what is wrong. Apart from
 * the help and version flags, each option takes the next argument as its value. The first error
 * ends the reading, and the half-filled options are dropped with it.
 */
#include "server/options.h"

#include <charconv>
#include <cstdlib>

namespace zef {

namespace {

// The number must fill the whole text and lie within both bounds. With 0 to 65535, "8080" is
// taken, while "80x", "+80", an empty text and "70000" are refused.
template <class T>
std::optional<T> NumberIn(const std::string& text, T least, T most) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < least || value > most) return std::nullopt;
  return value;
}

// Splits at the last colon, since an IPv6 address has colons of its own: "[::1]:8080" gives
// "[::1]" and "8080", and the brackets then come off to leave "::1". Port 0 is allowed and lets
// HttpServer::Bind pick a free one. The options change only when both parts are good.
Result<void> ReadListen(const std::string& text, ServerOptions& options) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos) return Failure{"--listen takes ADDRESS:PORT, as 127.0.0.1:8080 or [::1]:8080"};
  std::string host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  const std::optional<int> port = NumberIn(text.substr(colon + 1), 0, 65535);
  if (host.empty() || !port) return Failure{"--listen takes ADDRESS:PORT, as 127.0.0.1:8080 or [::1]:8080"};
  options.host = host;
  options.port = *port;
  return {};
}

}  // namespace

// An option given twice keeps its last value. Help and version only set flags, so a mistake later
// on the line is still reported as an error.
Result<ServerOptions> ParseServerOptions(const std::vector<std::string>& args) {
  ServerOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "--version") {
      options.version = true;
      continue;
    }
    // The arguments have run out, so this one has no value to take.
    if (i + 1 >= args.size())
      return Failure{arg.starts_with("--") ? arg + " needs a value" : "unknown argument " + arg};
    // Steps past the value, whatever it looks like, so the loop does not read it as an option.
    const std::string& value = args[++i];
    const auto number = [&](int least, int most, int& into) -> Result<void> {
      const std::optional<int> n = NumberIn(value, least, most);
      if (!n)
        return Failure{arg + " takes a whole number from " + std::to_string(least) + " to " + std::to_string(most)};
      into = *n;
      return {};
    };
    // `range` is the bounds as the message prints them, since std::to_string would write 0.001 as
    // 0.001000.
    const auto seconds = [&](double least, double most, const char* range, double& into) -> Result<void> {
      char* end = nullptr;
      const double s = std::strtod(value.c_str(), &end);
      // The test is written as "not within" so that NaN, which strtod accepts and which fails both
      // comparisons, is refused too. Text left over after the number, as in "5s", is refused as
      // well.
      if (value.empty() || *end != '\0' || !(s >= least && s <= most)) {
        return Failure{arg + " takes seconds from " + range};
      }
      into = s;
      return {};
    };
    Result<void> read;
    if (arg == "--listen") {
      read = ReadListen(value, options);
    } else if (arg == "--page") {
      options.page = value;
    } else if (arg == "--data") {
      options.data = value;
    } else if (arg == "--database") {
      // Only the scheme is checked here; the rest of the URI is left to the opening of the
      // database.
      if (!value.starts_with("postgresql://") && !value.starts_with("postgres://")) {
        read = Failure{"--database takes a PostgreSQL URI, postgresql://..."};
      }
      options.database = value;
    } else if (arg == "--rate") {
      read = number(1, 100'000, options.rate);
    } else if (arg == "--checkers") {
      // Serve reads a value of 0 or less as not given and picks its own, so the least accepted
      // here, as for --queue, is 1.
      read = number(1, 1024, options.checkers);
    } else if (arg == "--queue") {
      read = number(1, 100'000, options.queue);
    } else if (arg == "--check-seconds") {
      read = seconds(0.001, 60, "0.001 to 60", options.checkSeconds);
    } else if (arg == "--read-timeout") {
      read = seconds(0.1, 3600, "0.1 to 3600", options.readTimeout);
    } else if (arg == "--max-connections") {
      read = number(1, 1'000'000, options.maxConnections);
    } else if (arg == "--trusted-proxy") {
      options.trustedProxy = value;
    } else {
      return Failure{"unknown option " + arg};
    }
    // The one place where a refused value from the branches above ends the parse.
    if (!read) return Failure{read.Error()};
  }
  return options;
}

// The text is printed as it stands, line breaks included. The ranges and defaults it names are set
// elsewhere, in the parser, in Serve and in the options' own defaults, so a change there needs one
// here.
const char* ServerUsage() {
  return R"(Usage: zefpilot-server [OPTION]...
Everyone's hall of fame for ZEF Pilot: takes replay links, replays each flight headless and ranks
only what its keys really flew; serves the boards, the flight of the day, and the web page.

  --listen ADDRESS:PORT   where to listen (default 127.0.0.1:8080; [::]:8080 for every address)
  --page DIR              the web page's files (default: the page that `make web` builds)
  --data DIR              the folder of the SQLite database, flights.sqlite3 (default: the data
                          folder, $XDG_DATA_HOME/zefpilot or ~/.local/share/zefpilot)
  --database URI          keep the hall on PostgreSQL instead (postgresql://USER@HOST/DB); give
                          the password in ~/.pgpass or PGPASSFILE, not here
  --rate N                flights a minute that one address may send (default 30)
  --checkers N            threads that replay flights (default: one a core)
  --queue N               flights that may wait for a check before a send is answered 503
                          (default: eight for each checker)
  --check-seconds S       processor time one check may take (default 1)
  --read-timeout S        seconds a whole request may take to arrive (default 10)
  --max-connections N     open connections at once; past that a connection is answered 503
                          (default 4096)
  --trusted-proxy ADDRESS a balancer in front: the address its X-Forwarded-For header names is
                          the sender's, for the rate
  --help, --version

The API (all JSON): POST /api/flights with a replay link as the body; GET /api/hall?board=all|
today|YYYY-MM-DD&limit=N; GET /api/challenge; GET /healthz. Each request is logged on the
standard error. SIGTERM or SIGINT stops the server once the requests it is answering are done.
)";
}

}  // namespace zef
