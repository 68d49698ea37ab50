#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "host/live/live_wait.h"
#include "host/live/pacer.h"
#include "host/live/sound_timing.h"
#include "host/live/speaker_sound.h"
#include "host/live/tone_timeline.h"

namespace zef {

// How far the machine has got, as the sound device's thread may know it: the machine time up to which
// the tone timeline is final. Everything before the machine's last call into the host is; during a
// wait, machine time runs with the wall clock up to the wait's deadline.
class SoundHorizon {
 public:
  // The machine waits (or is busy) as `wait` says, until the next Report.
  void Report(const LiveWait& wait);
  // The machine is paused at `at` until the next Report.
  void Hold(Micros at);
  // The horizon at `wall`; nothing before the machine's first call into the host.
  std::optional<Micros> At(WallTime wall) const;

 private:
  mutable std::mutex m_mutex;
  bool m_known = false;
  bool m_held = false;
  Micros m_heldAt = 0;
  LiveWait m_wait;
};

// Feeds the sound device from the tone timeline. The device has its own sample clock, which plays the
// machine's time a fixed lag behind the horizon, so that every tone sounds exactly its length. The
// clock is pulled back into line only while the speaker is silent, never in the middle of a tone.
class SpeakerOutput {
 public:
  static constexpr Micros kLag = kSoundLead;  // plus the device's own buffer: about 20 ms in all

  SpeakerOutput(ToneTimeline& timeline, const SoundHorizon& horizon, int sampleRate, float amplitude);

  // The next samples for the device, whose callback runs at `wall`.
  void Fill(std::span<float> out, WallTime wall);
  // How many calls of Fill in a row have had nothing to play.
  int QuietFills() const { return m_quietFills.load(std::memory_order_relaxed); }
  // The device stopped and starts again: its next sample is of machine time `at`.
  void Restart(Micros at);

 private:
  bool Silent(double from, double to) const;
  bool WithinTone(double from, double to) const;

  ToneTimeline& m_timeline;
  const SoundHorizon& m_horizon;
  SpeakerSound m_sound;
  bool m_started = false;
  double m_at = 0.0;  // machine time of the next sample, in microseconds
  std::atomic<int> m_quietFills{0};  // written by the sound device's thread, read by the window's
  std::vector<ToneSegment> m_tones;
};

}  // namespace zef
