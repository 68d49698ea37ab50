#pragma once

#include <cstdint>

#include "console/pc_keys.h"
#include "host/live/key_event.h"
#include "host/live/key_places.h"

namespace zef {

// The PC's presses of the world's keys, from the PC key table: the key and what it queues. A key or a
// combination the BIOS puts nothing in the buffer for is still a press, of nothing, as Shift alone is
// one; its note says what was pressed.

// The press of `stroke`.
KeyAction StrokePress(const KeyStroke& stroke);
// Keys no PC keyboard had: the desktop's, F13 and up, the sound's.
bool ForeignKey(int usage);
// A key that goes by its place: Shift, Ctrl, Alt and the lock keys alone, the named keys with the one
// modifier that names a combination, the numeric pad with NumLock off.
KeyAction PlacePress(const KeyPlace& place, const KeyEvent& event);
// A character key with Ctrl or Alt: the letter or digit it stands for.
KeyAction ComboPress(const KeyEvent& event);
// The press that types `c`.
KeyAction CharacterPress(char32_t c);
// A character key that typed nothing (a dead key, waiting for the next).
KeyAction NoCharacterPress(int usage);
// A release of PC key `key`.
KeyAction ReleaseOf(std::uint16_t key);

}  // namespace zef
