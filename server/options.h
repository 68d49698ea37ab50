#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/result.h"

namespace zef {

struct ServerOptions {
  std::string host = "127.0.0.1";  // nothing is exposed unless asked
  int port = 8080;
  std::optional<std::string> page;      // the web page's folder
  std::optional<std::string> data;      // the folder of the SQLite database
  std::optional<std::string> database;  // a PostgreSQL connection URI, in place of SQLite
  int rate = 30;                        // sends a minute from one address
  int checkers = 0;                     // threads that replay flights; 0: one a core
  int queue = 0;                        // flights waiting for a check; 0: eight for each checker
  double checkSeconds = 1;              // processor time of one check
  double readTimeout = 10;              // seconds for a whole request
  int maxConnections = 4096;
  std::optional<std::string> trustedProxy;  // a balancer's address, whose X-Forwarded-For is believed
  bool help = false;
  bool version = false;
};

// Reads zefpilot-server's arguments (without the program's name); fails with what makes no sense.
Result<ServerOptions> ParseServerOptions(const std::vector<std::string>& args);

const char* ServerUsage();

}  // namespace zef
