#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace zef::testing {

// Makes up one whole game as a key script, the way a restless player might play it: mostly "1" and
// Enter at the menu, a name and a callsign, then arrows and the space bar with pauses between them,
// now and then a stray key, and at the end keys through the debriefing and the credits (or not).
// The same seed always gives the same script, with any standard library.
class Player {
 public:
  explicit Player(std::uint64_t seed) : m_random(seed) {}

  std::string Script();

 private:
  std::uint64_t Below(std::uint64_t n) { return m_random() % n; }
  bool Chance(int percent) { return Below(100) < static_cast<std::uint64_t>(percent); }
  double Seconds(double low, double high);
  template <std::size_t N>
  std::string_view Pick(const std::string_view (&choices)[N]) {
    return choices[Below(N)];
  }

  void Line(std::string_view text);
  void Key(std::string_view name, int count = 1);
  void Text(std::string_view text);
  void Wait(double seconds);
  // The pause a player leaves after a key: none, a short one or a long one. Returns its length.
  double Pause();

  void Start();
  void Menu();
  void Title();
  void Name();
  void Flight();
  void Ending();

  std::mt19937_64 m_random;
  std::string m_script;
};

}  // namespace zef::testing
