#pragma once

#include <deque>
#include <optional>

#include "console/host.h"
#include "host/live/keyboard_core.h"
#include "host/live/pacer.h"
#include "host/script/flight_log.h"
#include "host/script/recorder.h"
#include "host/web/page.h"
#include "host/web/web_picture.h"
#include "host/web/web_sound.h"

namespace zef {

// The program's host in a web page. The program runs on the browser's main thread and gives it back
// here: machine time is paced against performance.now() as the window paces it (a few milliseconds
// ahead at most, no burst after a stall), and every wait and at least every display frame becomes a
// yield to the browser, at which the canvas is refreshed and the speaker's samples are sent on. A busy
// machine that has got ahead sleeps until it is a little behind, so that it yields about once a frame
// rather than every two milliseconds.
class WebHost final : public Host {
 public:
  // Machine time 0 is due at `start`; `padPlayer`: a pad's button started the program. `recorder` (may
  // be null) writes down every event the program takes. With `replay`, a host in virtual time (the
  // headless host on a recording), its events are the program's, each at its own machine time, and the
  // page's keys only steer the replay: pause, speed, leave.
  WebHost(WallTime start, bool padPlayer, Recorder* recorder = nullptr, Host* replay = nullptr);

  bool WaitForInput(Micros now, Micros deadline, InputEvent& event) override;
  void ShowScreen(const Screen& screen, Micros) override { m_picture.Published(screen); }
  void QueueTone(const ToneSegment& tone) override { m_sound.Add(tone); }
  void SilenceSpeaker(Micros time) override { m_sound.Silence(time); }
  void ReadingLine(bool reading) override;
  void PilotSignedIn(std::string_view pilotName, std::string_view callsign) override {
    m_flight.SignedIn(pilotName, callsign);
  }
  void FlightRated(float score) override { m_flight.score = score; }

  // Whether the player left the replay (which ends it).
  bool LeftReplay() const { return m_controls.leave; }
  // What the game's logbook told of the run.
  const FlightLog& Flight() const { return m_flight; }

  // The program has ended: the last screen is drawn and the speaker's last tones are sent.
  void Finish(Micros now);

 private:
  // One turn of the browser, of `millis` at most: keys in, the canvas and the sound out. `final`: the
  // machine time up to which the tone timeline is final.
  void Turn(Micros final, int millis);
  // How long a waiting machine may leave the browser alone: until `deadline`, the next blink, or, while
  // the speaker sounds, the next batch of samples.
  int WaitingTurn(Micros due, Micros deadline) const;
  // Keys from the page and the pads, into m_pending.
  void TakeKeys();
  // The PC's keys of `actions`, into m_pending: the page has no keys of its own.
  void Queue(std::vector<KeyAction>& actions);
  // The pad's on-screen keyboard as it now stands, to the page when it changed.
  void ShowPadKeyboard();
  // While the tab is hidden or a replay is paused the program stands still (the page lets go of the
  // keys held), then goes on at `at` without catching up.
  void SitOut(Micros at);
  // A replay's pause and speed as the page's bar sets them; true when the player left the replay.
  bool FollowReplayControls(Micros at);
  bool MustStandStill() const { return page::Hidden() || (m_replay != nullptr && m_controls.paused); }
  // The replay's next event, due now.
  bool TakeReplayed(InputEvent& event);
  // The program is told that nothing came up to `deadline`.
  bool NothingBy(Micros deadline);

  WallTime m_start;
  Pacer m_pacer;
  KeyboardCore m_keys;
  WebPicture m_picture;
  WebSound m_sound;
  Recorder* m_recorder;
  Host* m_replay;
  std::optional<InputEvent> m_replayed;  // the replay's next event, due when machine time reaches it
  page::ReplayControls m_controls;
  FlightLog m_flight;
  std::deque<InputEvent> m_pending;
  Micros m_floor = 0;  // no event may be stamped earlier
  Micros m_quiet = -1;  // the latest machine time by which the program was told nothing had come
  int m_padKeyboardShown = -1;  // as the page shows it: -1 hidden, else the key highlighted
  bool m_padKeyboardUpper = false;
  WallTime m_lastTurn;
};

}  // namespace zef
