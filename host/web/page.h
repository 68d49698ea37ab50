#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/machine_time.h"
#include "host/live/keyboard_core.h"
#include "host/live/pad_input.h"
#include "host/live/pad_keyboard.h"
#include "host/web/touch_buttons.h"

namespace zef::page {

// The web host's only way to the page (page.js): keys, the canvas, Web Audio, the tab's visibility.
// Everything here returns at once; the host yields to the browser only through Sleep.

// Hands the page's keys to `keys` as they came, the page's adapter (web_keys.h) turning each into the
// core's key events: the keyboard's, the device's own keyboard's in the field it types into, and the
// page losing the keys (the focus gone, or the tab hidden).
void TakeKeys(KeyboardCore& keys, std::vector<KeyAction>& out);
// What the page needs of the keys, handed over once at the start: the codes of the keys it must keep
// from the browser (the game takes them), and its touch screen's buttons.
void DescribeKeys(std::span<const std::string_view> gameCodes, std::span<const TouchButton> touchButtons);

// The game pads in the standard mapping, each as the page read it, taken together (Gamepad.buttons[n]
// is bit n).
PadState ReadPads();
// Whether the player asked for a (new) program: a click or a tap while none runs, or the key that went
// on (AskStart). A replay: the page has handed over a recording to watch (the program's keys come from
// it).
enum class StartRequest { None, ByPlayer, ByPad, Replay };
StartRequest StartRequested();
// A key went on while no program runs (`byPad`: a pad's button): the page starts what a gesture would,
// the replay it offers or a flight.
void AskStart(bool byPad);
// Alt+Enter: the page goes to fullscreen, or comes back from it.
void ToggleFullscreen();
// Whether a developer asked the page to keep the trace of each run, as `--out` writes it natively.
bool TraceWanted();
// The program began at machine time 0 (the audio clock starts with it), a replay's or the player's,
// or it ended.
void ProgramBegan(bool replay);
// `replay`: the run was a replay, and `note` says how it ended.
void ProgramEnded(bool replay, std::string_view note);
// How the player watches a replay: paused or not, how many times as fast as it was flown, and whether
// they left it (Esc, or the bar's buttons).
struct ReplayControls {
  bool paused = false;
  int rate = 1;
  bool leave = false;
  bool operator==(const ReplayControls&) const = default;
};
ReplayControls ReadReplayControls();
// The local time of day, in microseconds since midnight, to the hundredth of a second.
Micros LocalTimeOfDay();

// Hands the canvas, of `width` x `height` pixels in red, green, blue and alpha bytes, the picture at
// `pixels`, whose rows `firstRow` up to `endRow` changed, to be drawn at the next display refresh. The
// page reads the pixels where they are, then or later, until the next call.
void Present(const std::uint32_t* pixels, int width, int height, int firstRow, int endRow);
// The overscan's new colour (0xRRGGBB), to be shown at the next display refresh.
void ShowBorder(std::uint32_t colour);
// Whether the tab is hidden.
bool Hidden();
// The program waits for keys with no time limit (the line editor, an untimed key wait).
void WaitingForKeys(bool waiting);
// Whether the player's run can be shared as it stands: a flight rated at its debriefing, waiting there.
void Shareable(bool shareable);

// The program reads a line: a touch device shows its keyboard then.
void ReadingLine(bool reading);
// The pad's on-screen keyboard: its keys, handed over before it first shows; then the key highlighted
// (-1: the keyboard is hidden) and whether its letters are in upper case.
void DescribePadKeyboard(std::span<const PadKeyboard::Key> keys);
void ShowPadKeyboard(int selected, bool upper);

// The audio device's sample rate.
int SampleRate();
// Samples of the speaker that begin at machine time `startMicros`.
void PlaySamples(const float* samples, int count, Micros startMicros);
// The speaker falls silent at machine time `micros`: what was sent to play after it is stopped there.
void CutSound(Micros micros);

// Gives the browser the main thread for `millis` milliseconds (0: one turn of its event loop), or less
// when a key, a gesture or a change of the tab's visibility comes meanwhile. What came before the call
// does not end it: the caller takes what is queued first. It always returns in a task of its own.
void Sleep(int millis);

}  // namespace zef::page
