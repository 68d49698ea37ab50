/*
 * Talks over HTTP to the server that keeps everyone's hall of fame. SendToHall posts a flight and
 * reports the answer as text and an exit status, while FlightOfTheDayStart fetches a start time
 * and leaves the reporting to its caller. Both split the server's address with AddressOf, get a
 * client with fixed timeouts from ClientOf, and put their own path behind the server's. Answers
 * are parsed without exceptions, so a body that is not JSON is handled as an ordinary failure.
 */
#include "app/hall_client.h"

#include <httplib.h>

#include <iostream>
#include <nlohmann/json.hpp>

#include "host/script/time_and_speed.h"
#include "replay/replay.h"
#include "replay/replay_link.h"

namespace zef {

namespace {

// A server's address split for the HTTP client: "https://host:port" and the path it serves under.
struct Address {
  std::string origin;
  std::string path;
};

Address AddressOf(const std::string& url) {
  const std::size_t slash = url.find('/', url.find("://") + 3);
  if (slash == std::string::npos) return {url, ""};
  std::string path = url.substr(slash);
  while (!path.empty() && path.back() == '/') path.pop_back();
  return {url.substr(0, slash), path};
}

httplib::Client ClientOf(const Address& address) {
  httplib::Client client(address.origin);
  client.set_connection_timeout(std::chrono::seconds(10));
  // Longer than the connection timeout, as the hall replays a flight before it answers.
  client.set_read_timeout(std::chrono::seconds(60));
  // A redirect therefore comes back as a plain status, which the callers report as a failure.
  client.set_follow_location(false);
  return client;
}

// The sentence of the hall's answer, or the status alone when it holds none.
std::string SentenceOf(const httplib::Response& response) {
  // With false as the last argument, a body that does not parse gives a discarded value instead of
  // an exception, and is_object() is false for it.
  const nlohmann::json json = nlohmann::json::parse(response.body, nullptr, false);
  if (json.is_object() && json.contains("error") && json["error"].is_string()) return json["error"];
  return "it answered " + std::to_string(response.status);
}

// The place of the day is added only when the answer holds a number for it; with null there, the
// text ends after the pilot.
std::string PlaceText(const nlohmann::json& answer) {
  const nlohmann::json& entry = answer["entry"];
  std::string text = "place " + std::to_string(answer["place"]["all"].get<int>()) +
                     " in everyone's hall of fame: " + std::to_string(entry["score"].get<int>()) + " points, " +
                     entry["rank"].get<std::string>() + " (" + entry["pilot"].get<std::string>() + " \"" +
                     entry["callsign"].get<std::string>() + "\")";
  if (answer["place"]["day"].is_number()) {
    text += "; place " + std::to_string(answer["place"]["day"].get<int>()) + " of the flight of the day " +
            entry["day"].get<std::string>();
  }
  return text;
}

}  // namespace

// Expects --send and --server to be set, as ParseCommandLine ensures.
int SendToHall(const CommandLine& line) {
  const Result<Replay> replay = ReadReplay(*line.send);
  if (!replay) {
    std::cerr << "zefpilot: " << replay.Error() << "\n";
    return 2;
  }
  // The link is made anew even when --send was given one, so the hall gets the same form for a
  // link and a file. A flight that cannot be read or linked ends here, before any connection is
  // made.
  const Result<std::string> link = MakeReplayLink(replay->script, replay->end);
  if (!link) {
    std::cerr << "zefpilot: no replay link of " << *line.send << ": " << link.Error() << "\n";
    return 2;
  }
  const Address address = AddressOf(*line.server);
  httplib::Client client = ClientOf(address);
  const httplib::Result answer = client.Post(address.path + "/api/flights", *link, "text/plain");
  // Empty only when no HTTP response arrived; an error status from the server counts as an answer
  // and is sorted out below.
  if (!answer) {
    std::cerr << "zefpilot: cannot reach the hall of fame at " << *line.server << ": "
              << httplib::to_string(answer.error()) << "\n";
    return 1;
  }
  // 422 is the hall's verdict on the flight, so it gives status 2; other unexpected answers are
  // the hall's trouble and give 1.
  if (answer->status == 422) {
    std::cerr << "zefpilot: the hall of fame refused the flight: " << SentenceOf(*answer) << "\n";
    return 2;
  }
  const nlohmann::json entered = nlohmann::json::parse(answer->body, nullptr, false);
  if (answer->status != 201 || !entered.is_object() || !entered.contains("entry")) {
    std::cerr << "zefpilot: the hall of fame at " << *line.server
              << " could not take the flight: " << SentenceOf(*answer) << "\n";
    return 1;
  }
  try {
    std::cout << "Entered at " << PlaceText(entered) << "\n";
  } catch (const nlohmann::json::exception&) {
    std::cerr << "zefpilot: the hall of fame at " << *line.server << " answered with no entry this zefpilot reads\n";
    return 1;
  }
  return 0;
}

Result<Micros> FlightOfTheDayStart(const std::string& server) {
  const Address address = AddressOf(server);
  httplib::Client client = ClientOf(address);
  const httplib::Result answer = client.Get(address.path + "/api/challenge");
  if (!answer) return Failure{"cannot reach the hall of fame at " + server + ": " + httplib::to_string(answer.error())};
  const nlohmann::json json = nlohmann::json::parse(answer->body, nullptr, false);
  // The order matters: contains() and is_string() come before the get below, which would throw on
  // a value that is no string.
  if (answer->status != 200 || !json.is_object() || !json.contains("start") || !json["start"].is_string()) {
    return Failure{"the hall of fame at " + server + " gave no flight of the day: " + SentenceOf(*answer)};
  }
  const std::optional<Micros> start = ParseTimeOfDay(json["start"].get<std::string>());
  if (!start) return Failure{"the hall of fame at " + server + " gave a start time that is no time of day"};
  return *start;
}

}  // namespace zef
