#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/machine_time.h"
#include "console/screen.h"
#include "console/tone_segment.h"

namespace zef {

// Something that happened in the world outside the emulated PC.
struct InputEvent {
  // Quit: the window was closed; the program ends. Speed: the player made the emulated PC faster or slower.
  enum class Kind { KeyPress, KeyRelease, Quit, Speed };
  Kind kind = Kind::KeyPress;
  Micros at = 0;           // machine time at which it happened
  std::uint16_t key = 0;   // the key's make scan code (0xE0nn for the extended block): matches a release to its press
  std::string bytes{};     // a press: what it puts into the type-ahead buffer (nothing, a character, or 0 and a scan code)
  double speed = 1.0;      // Speed: the new factor of the cost table
};

/// The console's only way to the real world. A host carries pixels, keys and sound; it decides no behaviour.
class Host {
 public:
  virtual ~Host() = default;

  /// Lets machine time run from `now` towards `deadline` (kForever: the program waits for a key with no
  /// time limit). Returns true with `event` filled at the first input event, stamped with its machine
  /// time (from `now` to `deadline`); returns false when machine time reached `deadline` first.
  /// A window host also paces the program here against the wall clock.
  virtual bool WaitForInput(Micros now, Micros deadline, InputEvent& event) = 0;

  /// Called after every operation that changed what the monitor shows, at machine time `at`, from which
  /// the monitor shows it. `screen` is the console's own and stays current while the console lives; a
  /// host that shows it from another thread copies it here.
  virtual void ShowScreen(const Screen& screen, Micros at) = 0;

  /// A tone was added to the speaker's timeline. Segments arrive in order and never overlap.
  virtual void QueueTone(const ToneSegment& tone) = 0;

  /// The speaker falls silent at machine time `at`: every segment is cut there and later ones are dropped.
  virtual void SilenceSpeaker(Micros at) = 0;

  /// The program reads a line from the keyboard (the line editor) until this is called with false. A
  /// host with a keyboard of its own to show (a touch screen's, one for a game pad) shows it meanwhile;
  /// the keys typed on it still come through WaitForInput.
  virtual void ReadingLine(bool reading) { (void)reading; }

  /// The game's logbook, for the player's records outside the PC (a hall of fame): who signed in for the
  /// flight, and the score the flight was rated by. Nothing the PC shows, sounds or traces.
  virtual void PilotSignedIn(std::string_view pilotName, std::string_view callsign) {
    (void)pilotName;
    (void)callsign;
  }
  virtual void FlightRated(float score) { (void)score; }
};

}  // namespace zef
