#pragma once

#include <deque>
#include <optional>

#include "console/host.h"
#include "host/live/keyboard_core.h"
#include "host/live/live_host.h"
#include "host/script/recorder.h"
#include "host/web/page.h"
#include "host/web/web_picture.h"
#include "host/web/web_sound.h"

namespace zef {

// The program's host in a web page: the real-time runtime, on the browser's main thread, whose every
// wait and at least every display frame is a yield to the browser, at which the canvas is refreshed and
// the speaker's samples are sent on. A busy machine that has got ahead sleeps until it is a little
// behind, so that it yields about once a frame rather than every two milliseconds. A hidden tab, like a
// replay's pause, is a pause.
class WebHost final : public LiveHost {
 public:
  // Machine time 0 is due at `start`; `keys` are the page's for all its programs, told by the caller
  // that this one began. `recorder` (may be null) writes down every event the program takes. With
  // `replay`, a host in virtual time (the headless host on a recording), its events are the program's,
  // each at its own machine time, and the page's keys and bar only steer the replay: pause, speed, leave.
  WebHost(WallTime start, KeyboardCore& keys, Recorder* recorder = nullptr, Host* replay = nullptr);

  // The page learns whether the program waits for the player's keys with no time limit.
  bool WaitForInput(Micros now, Micros deadline, InputEvent& event) override;
  void ShowScreen(const Screen& screen, Micros) override { m_picture.Published(screen); }
  void QueueTone(const ToneSegment& tone) override { m_sound.Add(tone); }
  void SilenceSpeaker(Micros time) override { m_sound.Silence(time); }
  void ReadingLine(bool reading) override;

  // Where a replay of the run so far ends when it can be shared as it stands: at the debriefing, the
  // program waiting for a key since then. Nothing at any other moment.
  std::optional<RunEnd> ShareableEnd() const;

  // Whether the player left the replay (which ends it), with Esc or the bar's buttons.
  bool LeftReplay() const { return m_left || m_controls.leave; }

  // The program has ended: the last screen is drawn and the speaker's last tones are sent.
  void Finish(Micros now);

 private:
  // The browser has the thread while the program waits: turns of it until the wait is over, or a key,
  // a change of the tab's visibility or the replay's bar comes.
  NextInput Await(const LiveWait& wait) override;
  // While the tab is hidden or a replay is paused the program stands still (the page lets go of the keys
  // held), then goes on without catching up; nothing when the player left the replay meanwhile.
  std::optional<WallTime> AwaitResume(Micros at) override;
  // One turn of the browser, of `millis` at most: keys in, the canvas and the sound out. `final`: the
  // machine time up to which the tone timeline is final.
  void Turn(Micros final, int millis);
  // How long a waiting machine may leave the browser alone at `wall`: until `until`, the next blink, or,
  // while the speaker sounds, the next batch of samples.
  int WaitingTurn(WallTime wall, WallTime until) const;
  // Keys from the page and the pads, into m_pending.
  void TakeKeys();
  // What the keys do: the PC's into m_pending, the player leaving a replay, the page's fullscreen.
  void Act(std::vector<KeyAction>& actions);
  // The pad's on-screen keyboard as it now stands, to the page when it changed.
  void ShowPadKeyboard();
  // A replay's speed and leaving as the page's bar sets them, during `wait`.
  std::optional<NextInput> FollowReplayControls(const LiveWait& wait);
  bool MustStandStill() const { return page::Hidden() || (Replaying() && m_controls.paused); }

  WallTime m_start;
  KeyboardCore& m_keys;
  WebPicture m_picture;
  WebSound m_sound;
  page::ReplayControls m_controls;  // as the page's bar last stood
  int m_rate = 1;                   // the replay's speed that machine time runs at
  bool m_left = false;              // Esc left the replay
  std::deque<InputEvent> m_pending;
  std::optional<Micros> m_waitingSince;  // the program waits for the player's keys with no time limit
  bool m_shareable = false;              // as the page was last told
  int m_padKeyboardShown = -1;           // as the page shows it: -1 hidden, else the key highlighted
  bool m_padKeyboardUpper = false;
  WallTime m_lastTurn;
};

}  // namespace zef
