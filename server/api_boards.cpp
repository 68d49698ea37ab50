/*
 * Answers the GET requests for a board, the flight of the day and the server's health. Each
 * handler checks its parameters before it uses them and answers 400 for a bad one. When the store
 * fails, the answer is a 503 with a general sentence, while the store's own error goes into the
 * connection's note for the log.
 */
#include <charconv>

#include "host/script/time_and_speed.h"
#include "server/answers.h"
#include "server/api.h"
#include "server/api_json.h"
#include "server/challenge.h"
#include "server/utc_time.h"

namespace zef {

namespace {

constexpr int kDefaultLimit = 10;
constexpr int kMaxLimit = 100;

// Empty when the parameter is given but wrong. The number must fill the whole text: "10x" stops
// before the end, and "" or "+5" does not parse. 0 and 101 parse but lie outside the range.
std::optional<int> LimitOf(const httplib::Request& request) {
  if (!request.has_param("limit")) return kDefaultLimit;
  const std::string text = request.get_param_value("limit");
  int limit = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), limit);
  if (error != std::errc() || end != text.data() + text.size() || limit < 1 || limit > kMaxLimit) return std::nullopt;
  return limit;
}

}  // namespace

void HallApi::Hall(const httplib::Request& request, httplib::Response& response) {
  const std::string board = request.has_param("board") ? request.get_param_value("board") : "all";
  const std::optional<int> limit = LimitOf(request);
  if (!limit) return Refuse(response, 400, "The limit is a number of flights from 1 to 100.");
  // Stays empty for "all", which asks the store for the board of no particular day.
  std::optional<std::string> day;
  if (board == "today") {
    day = DayOf(NowUnixMicros());
  } else if (IsDay(board)) {
    day = board;
  } else if (board != "all") {
    return Refuse(response, 400, "The board is all, today, or a day written YYYY-MM-DD.");
  }
  const Result<std::vector<HallFlight>> flights = m_store.Board(day, *limit);
  if (!flights) {
    if (Connection* connection = CurrentConnection()) connection->note = flights.Error();
    response.set_header("Retry-After", "5");
    return Refuse(response, 503, "The hall's database cannot be reached: try again later.");
  }
  nlohmann::json entries = nlohmann::json::array();
  for (std::size_t i = 0; i < flights->size(); ++i) {
    nlohmann::json entry = FlightJson((*flights)[i]);
    // The place is the position in the store's list, counted from 1, so equal scores still get
    // different places.
    entry["place"] = i + 1;
    entries.push_back(std::move(entry));
  }
  // `board` repeats the word asked for, while `day` gives the date it stood for, so a page that
  // asks for "today" learns which day it got; for "all" it is null.
  const nlohmann::json answer = {
      {"board", board}, {"day", day ? nlohmann::json(*day) : nlohmann::json()}, {"entries", std::move(entries)}};
  response.set_content(JsonText(answer), kJsonType);
}

void HallApi::Challenge(const httplib::Request& request, httplib::Response& response) {
  const std::string day = request.has_param("day") ? request.get_param_value("day") : DayOf(NowUnixMicros());
  // ChallengeStart would hash any text and give a time for it, so the form is tested first.
  if (!IsDay(day)) return Refuse(response, 400, "The day is written YYYY-MM-DD.");
  const Micros start = ChallengeStart(day);
  // The division loses nothing, since ChallengeStart gives whole hundredths: 43,200,000,000
  // microseconds, which is noon, become 4,320,000.
  const nlohmann::json answer = {{"day", day}, {"start", TimeOfDayText(start)}, {"startHundredths", start / 10'000}};
  response.set_content(JsonText(answer), kJsonType);
}

void HallApi::Health(httplib::Response& response) {
  if (const Result<void> answers = m_store.Ping(); !answers) {
    if (Connection* connection = CurrentConnection()) connection->note = answers.Error();
    return Refuse(response, 503, "The hall's database cannot be reached.");
  }
  response.set_content(JsonText({{"status", "ok"}}), kJsonType);
}

}  // namespace zef
