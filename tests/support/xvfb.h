#pragma once

#include <sys/types.h>

#include <string>

namespace zef::testing {

// An X server of its own (Xvfb, no TCP, one screen of `screen`, such as "1280x1024x24"), stopped with
// this object.
class Xvfb {
 public:
  explicit Xvfb(const std::string& screen);
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // The display's name, ":N"; empty when the server did not start.
  const std::string& Name() const { return m_name; }

 private:
  pid_t m_server = -1;
  std::string m_name;
};

}  // namespace zef::testing
