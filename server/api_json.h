#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "server/flight_store.h"

namespace zef {

// The API's answers in JSON (docs/server.md gives them whole). Names and callsigns are text in JSON
// strings, escaped by the JSON writer: whatever a pilot typed, a page shows it as text, never as HTML.

// {"id", "pilot", "callsign", "score", "rank", "received", "start", "day", "link"}
nlohmann::json FlightJson(const HallFlight& flight);

// {"error": sentence}
nlohmann::json ErrorJson(std::string_view sentence);

// The text of `json`, any byte that is no UTF-8 replaced.
std::string JsonText(const nlohmann::json& json);

inline constexpr char kJsonType[] = "application/json; charset=utf-8";

}  // namespace zef
