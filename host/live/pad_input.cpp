/*
 * Compares each pad state with the last one and reports the differences as key changes or typed
 * strokes. Update stores the new state, then Type acts on fresh presses while Hold brings the keys
 * down on the PC in line with what the pads hold. Swallow marks the keys held at a change of use,
 * and has to run before Hold so that they are left out.
 */
#include "host/live/pad_input.h"

#include <cmath>

#include "host/live/pad_buttons.h"

namespace zef {

void PadState::Add(const PadState& pad) {
  buttons |= pad.buttons;
  if (std::abs(pad.x) > std::abs(x)) x = pad.x;
  if (std::abs(pad.y) > std::abs(y)) y = pad.y;
}

namespace {

// Standard buttons: A, B, X, Y, Start.
constexpr int kA = 0, kB = 1, kX = 2, kY = 3, kStart = 9;
constexpr std::uint32_t kDpadUp = 1U << 12, kDpadDown = 1U << 13, kDpadLeft = 1U << 14, kDpadRight = 1U << 15;

constexpr bool Has(std::uint32_t buttons, int button) { return ((buttons >> button) & 1U) != 0; }
// The stick's direction on one axis: -1, 0 or 1, past half way.
int Direction(double axis) { return axis > 0.5 ? 1 : axis < -0.5 ? -1 : 0; }

}  // namespace

std::set<int> PadInput::Wanted() {
  std::set<int> wanted = PadKeysHeld(m_buttons, m_x, m_y);
  // A key let go leaves the swallowed set here, so its next press counts again.
  std::erase_if(m_swallowed, [&](int key) { return !wanted.contains(key); });
  for (int key : m_swallowed) wanted.erase(key);
  return wanted;
}

void PadInput::Hold(Changes& out) {
  // With the keyboard shown nothing is wanted, so the loop below releases whatever was still down.
  const std::set<int> wanted = KeyboardShown() ? std::set<int>{} : Wanted();
  for (auto it = m_held.begin(); it != m_held.end();) {
    if (wanted.contains(*it)) {
      ++it;
      continue;
    }
    out.keys.emplace_back(*it, false);
    it = m_held.erase(it);
  }
  for (int key : wanted) {
    if (m_held.insert(key).second) out.keys.emplace_back(key, true);
  }
}

void PadInput::Swallow() {
  m_swallowed = PadKeysHeld(m_buttons, m_x, m_y);
}

void PadInput::Type(std::uint32_t pressed, int dx, int dy, Changes& out) {
  if ((pressed & kDpadLeft) != 0) dx = -1;
  if ((pressed & kDpadRight) != 0) dx = 1;
  if ((pressed & kDpadUp) != 0) dy = -1;
  if ((pressed & kDpadDown) != 0) dy = 1;
  // Two calls, because Move ignores the columns when given rows; a diagonal push thus moves both
  // ways.
  if (dx != 0) m_keyboard.Move(dx, 0);
  if (dy != 0) m_keyboard.Move(0, dy);
  const auto type = [&](std::optional<InputEvent> stroke) {
    if (stroke) out.typed.push_back(std::move(*stroke));
  };
  if (Has(pressed, kA)) type(m_keyboard.PressSelected());
  if (Has(pressed, kB)) type(m_keyboard.Press(PadKeyboard::Action::Backspace));
  if (Has(pressed, kX)) type(m_keyboard.Press(PadKeyboard::Action::Shift));
  if (Has(pressed, kY)) type(m_keyboard.Press(PadKeyboard::Action::Space));
  if (Has(pressed, kStart)) type(m_keyboard.Press(PadKeyboard::Action::Enter));
}

void PadInput::Update(std::uint32_t buttons, double x, double y, Changes& out) {
  const std::uint32_t pressed = buttons & ~m_buttons;
  // Only a change of direction counts: 0.2 to 0.7 gives 1, 0.7 to 0.9 gives 0, and so does a
  // return to the centre.
  const int dx = Direction(x) != Direction(m_x) ? Direction(x) : 0;
  const int dy = Direction(y) != Direction(m_y) ? Direction(y) : 0;
  // Stored before anything below runs, since Hold and Swallow read these members.
  m_buttons = buttons;
  m_x = x;
  m_y = y;
  if (pressed == 0 && dx == 0 && dy == 0) {
    Hold(out);
    return;
  }
  if (m_reading && !m_padPlayer) {
    // A pad player's first press at a line brings up the keyboard and types nothing yet, but for
    // Start, which is Enter either way.
    m_padPlayer = true;
    Swallow();
    Type(pressed & (1U << kStart), 0, 0, out);
    Hold(out);
    return;
  }
  m_padPlayer = true;
  if (KeyboardShown()) Type(pressed, dx, dy, out);
  Hold(out);
}

void PadInput::ReadingLine(bool reading, Changes& out) {
  if (reading == m_reading) return;
  m_reading = reading;
  if (m_padPlayer) Swallow();
  Hold(out);
}

void PadInput::NewProgram(bool padPlayer) {
  m_padPlayer = padPlayer;
  m_reading = false;
  m_keyboard = {};
}

void PadInput::ReleaseAll(Changes& out) {
  for (int key : m_held) out.keys.emplace_back(key, false);
  m_held.clear();
  // The pads' last state is kept, so a button still down at the next Update does not press its key
  // again.
  Swallow();
}

}  // namespace zef
