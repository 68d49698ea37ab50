#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "support/child_process.h"

namespace zef::testing {

// A PostgreSQL cluster of the test's own: initdb in a scratch folder, the server listening on a Unix
// socket in that folder only (no port on the network), trusted for the role zefpilot. PostgreSQL will
// not run as root, so a test that runs as root runs it as the user nobody, in a scratch folder of
// theirs in the system's temporary folder rather than `folder`, which nobody may not reach.
class PostgresCluster {
 public:
  // Why no cluster can be made on this machine, or nothing when one can: PostgreSQL's server
  // programs (initdb, postgres) are not installed.
  static std::optional<std::string> Unavailable();

  // A new cluster in `folder` (emptied first), started. Throws when it cannot be made or started.
  explicit PostgresCluster(std::filesystem::path folder);
  ~PostgresCluster();

  void Start();
  // A fast shutdown, as `pg_ctl stop -m fast`: sessions are ended and the server goes.
  void Stop();

  // A connection URI for `database` on this cluster, made by CreateDatabase.
  std::string Url(const std::string& database) const;
  void CreateDatabase(const std::string& database) const;

 private:
  std::filesystem::path m_folder;
  std::filesystem::path m_bin;
  std::optional<std::string> m_user;
  bool m_scratch = false;  // the folder is the cluster's own, removed with it
  std::unique_ptr<ChildProcess> m_server;
};

}  // namespace zef::testing
