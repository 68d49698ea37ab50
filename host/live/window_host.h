#pragma once

#include "host/live/exchange.h"
#include "host/live/live_host.h"
#include "host/live/speaker_output.h"
#include "host/live/tone_timeline.h"
#include "host/script/recorder.h"

namespace zef {

// The program thread's side of the window: the real-time runtime, which waits on the exchange for the
// window's input, and hands screens and tones over. Nothing here touches SDL.
class WindowHost final : public LiveHost {
 public:
  // `recorder` may be null. Machine time 0 is due at `start`. With `replay`, a host in virtual time (the
  // headless host on a recording), its events are the program's, each at its own machine time, and the
  // exchange brings only the quit and the pause.
  WindowHost(Exchange& exchange, ToneTimeline& timeline, SoundHorizon& horizon, Recorder* recorder, WallTime start,
             Host* replay = nullptr)
      : LiveHost(start, recorder, replay), m_exchange(exchange), m_timeline(timeline), m_horizon(horizon) {}

  void ShowScreen(const Screen& screen, Micros time) override;
  void QueueTone(const ToneSegment& tone) override { m_timeline.Add(tone); }
  void SilenceSpeaker(Micros time) override { m_timeline.Silence(time); }
  // The window shows the pad's on-screen keyboard meanwhile.
  void ReadingLine(bool reading) override { m_exchange.SetReadingLine(reading); }

 private:
  // The program's thread sleeps on the exchange until the window's thread brings something or the time
  // is up; the sound device's thread learns meanwhile how far the machine has got.
  NextInput Await(const LiveWait& wait) override {
    m_horizon.Report(wait);
    return m_exchange.Await(wait.until);
  }
  std::optional<WallTime> AwaitResume(Micros at) override {
    m_horizon.Hold(at);
    return m_exchange.AwaitResume();
  }

  Exchange& m_exchange;
  ToneTimeline& m_timeline;
  SoundHorizon& m_horizon;
  Screen m_staged;
};

}  // namespace zef
