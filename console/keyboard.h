#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "console/machine_time.h"

namespace zef {

// The PC keyboard and the BIOS type-ahead buffer: presses queue their bytes first in, first out, and
// the key held down last repeats in machine time at the keyboard's default typematic rate.
class Keyboard {
 public:
  static constexpr std::size_t kCapacity = 15;  // the 16th waiting key is dropped, as on the PC
  static constexpr Micros kRepeatDelay = 500'000;
  static constexpr Micros kRepeatPeriod = 91'743;  // 10.9 presses a second

  // A key goes down at machine time `at`. `bytes` is what it queues: nothing (Shift, Ctrl, Alt), a character,
  // or 0 and a scan code.
  void Press(Micros at, std::uint16_t key, std::string_view bytes);
  // A key comes up; the repeat stops if it was the repeating key.
  void Release(std::uint16_t key);
  // When the held key repeats next, or kForever.
  Micros NextRepeat() const { return m_repeatAt; }
  // Delivers the repeat due at m_repeatAt (call when machine time has reached it).
  void Repeat();

  // How many presses have happened so far, repeats included: a wait ends when this grows.
  std::uint64_t Presses() const { return m_presses; }
  bool Empty() const { return m_queue.empty(); }
  std::size_t Waiting() const { return m_queue.size(); }
  // Takes the oldest key off the queue; "" when the queue is empty.
  std::string Take();

 private:
  void Queue(std::string_view bytes);

  std::deque<std::string> m_queue;
  std::uint64_t m_presses = 0;
  std::uint16_t m_heldKey = 0;
  std::string m_heldBytes;
  Micros m_repeatAt = kForever;
};

}  // namespace zef
