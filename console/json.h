#pragma once

#include <string>
#include <string_view>

namespace zef {

// Appends `utf8` as a JSON string, quotes included.
void AppendJsonString(std::string& out, std::string_view utf8);
// Appends the shortest text that reads back as the same single-precision number.
void AppendJsonNumber(std::string& out, float value);

}  // namespace zef
