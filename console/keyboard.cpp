/*
 * Queues key presses and keeps one held key repeating; the press count also grows for presses that
 * queue nothing, being empty or finding the queue full.
 */
#include "console/keyboard.h"

namespace zef {

void Keyboard::Press(Micros at, std::uint16_t key, std::string_view bytes) {
  ++m_presses;
  Queue(bytes);
  if (bytes.empty()) {
    // Shift, Ctrl and Alt put nothing in the buffer and are not worth repeating.
    return;
  }
  m_heldKey = key;
  m_heldBytes = bytes;
  m_repeatAt = at + kRepeatDelay;
}

void Keyboard::Release(std::uint16_t key) {
  if (key == m_heldKey && m_repeatAt != kForever) {
    m_repeatAt = kForever;
    m_heldBytes.clear();
  }
}

void Keyboard::Repeat() {
  if (m_repeatAt == kForever) return;
  ++m_presses;
  Queue(m_heldBytes);
  // Counted from the due time, not from when the call came, so late calls do not slow the rate.
  m_repeatAt += kRepeatPeriod;
}

std::string Keyboard::Take() {
  if (m_queue.empty()) return {};
  std::string key = std::move(m_queue.front());
  m_queue.pop_front();
  return key;
}

void Keyboard::Queue(std::string_view bytes) {
  if (bytes.empty() || m_queue.size() >= kCapacity) return;
  m_queue.emplace_back(bytes);
}

}  // namespace zef
