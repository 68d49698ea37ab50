#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/machine_time.h"

namespace zef::testing {

// One line of the trace, read back: when it began, the operation, its arguments (texts unquoted,
// other values as written) and what it returned ("" when nothing).
struct TracedOp {
  Micros t = 0;
  std::string op;
  std::vector<std::string> args;
  std::string ret;

  // A numeric argument.
  double Number(std::size_t i) const { return std::strtod(args.at(i).c_str(), nullptr); }
};

namespace trace_detail {

// A JSON value starting at `at`: a string is unescaped (the tests' texts are plain ASCII), anything
// else is taken as written up to the next comma or closing bracket at its own depth.
inline std::string Value(std::string_view line, std::size_t& at) {
  std::string value;
  if (line[at] == '"') {
    for (++at; line[at] != '"'; ++at) {
      if (line[at] == '\\') ++at;
      value += line[at];
    }
    ++at;
    return value;
  }
  int depth = 0;
  for (; at < line.size(); ++at) {
    const char c = line[at];
    if (depth == 0 && (c == ',' || c == ']' || c == '}')) break;
    if (c == '[') ++depth;
    if (c == ']') --depth;
    value += c;
  }
  return value;
}

}  // namespace trace_detail

inline TracedOp ReadTracedOp(std::string_view line) {
  TracedOp traced;
  long long seconds = 0;
  long long micros = 0;
  std::sscanf(std::string(line).c_str(), "{\"t\":%lld.%6lld", &seconds, &micros);
  traced.t = seconds * 1'000'000 + micros;
  std::size_t at = line.find("\"op\":") + 5;
  traced.op = trace_detail::Value(line, at);
  at = line.find("\"args\":[", at) + 8;
  while (line[at] != ']') {
    traced.args.push_back(trace_detail::Value(line, at));
    if (line[at] == ',') ++at;
  }
  if (const std::size_t ret = line.find(",\"ret\":", at); ret != std::string_view::npos) {
    at = ret + 7;
    traced.ret = trace_detail::Value(line, at);
  }
  return traced;
}

inline std::vector<TracedOp> ReadTrace(const std::vector<std::string>& lines) {
  std::vector<TracedOp> ops;
  for (const std::string& line : lines) ops.push_back(ReadTracedOp(line));
  return ops;
}

inline std::vector<TracedOp> CallsOf(const std::vector<TracedOp>& ops, std::string_view name) {
  std::vector<TracedOp> found;
  for (const TracedOp& op : ops) {
    if (op.op == name) found.push_back(op);
  }
  return found;
}

// Machine time as a script's `at` command takes it.
inline std::string ScriptSeconds(Micros t) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(t / 1'000'000),
                static_cast<long long>(t % 1'000'000));
  return text;
}

}  // namespace zef::testing
