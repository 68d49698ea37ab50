/*
 * Turns flights and error sentences into JSON values, and those into the text that the answers
 * send.
 */
#include "server/api_json.h"

#include "host/script/time_and_speed.h"
#include "records/hall_of_fame.h"

namespace zef {

nlohmann::json FlightJson(const HallFlight& flight) {
  return {
      {"id", flight.id},
      {"pilot", flight.pilotName},
      {"callsign", flight.callsign},
      {"score", flight.score},
      {"rank", RankOf(static_cast<float>(flight.score))},
      {"received", InstantText(flight.received)},
      {"start", TimeOfDayText(flight.startTimeOfDay)},
      {"day", flight.day ? nlohmann::json(*flight.day) : nlohmann::json(nullptr)},
      {"link", flight.link},
  };
}

nlohmann::json ErrorJson(std::string_view sentence) { return {{"error", sentence}}; }

std::string JsonText(const nlohmann::json& json) {
  // With its default handler dump throws on bytes that are not UTF-8; this one writes the
  // replacement character. An indent of -1 keeps the text on one line.
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace zef
