#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "console/host.h"
#include "host/live/speaker_sound.h"
#include "host/live/tone_timeline.h"

namespace zef {

// The speaker through Web Audio: the window's band-limited square wave, rendered from the tone
// timeline and sent to the page with the wall time its start is due at, which the page plays on its
// audio clock the sound's lead after that (host/live/sound_timing.h). A tone is rendered and sent as
// soon as the program queues it: everything up to the end of the last tone queued is final (the program
// can only queue after it), so its sound need not wait for machine time to reach it. Once the machine
// has passed the last tone, the cone's decay to rest goes out whole too: a tone queued within it cuts it
// where that tone begins. Only a silence before a tone's end can cut what was sent otherwise, and the
// page stops it there.
class WebSound {
 public:
  // `dueIn` gives how long from now on the wall clock a machine time is due (less than 0: it is past).
  WebSound(int sampleRate, std::function<Micros(Micros)> dueIn);

  void Add(const ToneSegment& tone);
  void Silence(Micros time);
  // Renders and sends the samples up to machine time `final`, before which the program can queue no tone.
  void RenderTo(Micros final);
  // A replay watched faster than it was flown is silent: from machine time `at` on, nothing is sent
  // while `muted`.
  void Mute(bool muted, Micros at);
  // Whether the speaker still sounds, or will, after what has been sent.
  bool Sounding() const { return !m_sound.AtRest() || m_timeline.SoundsAfter(static_cast<Micros>(m_at)); }

 private:
  // The next `count` samples from m_at on, sent to the page unless `send` is false (they were sent).
  void Render(std::size_t count, bool send);
  // The cone's decay to rest from m_at on, with no tone, sent at once.
  void SendDecay();
  void Cut(double at);

  // The cone where the decay sent ahead began, and its machine time.
  struct Decay {
    SpeakerSound sound;
    double at;
  };

  ToneTimeline m_timeline;
  SpeakerSound m_sound;
  std::function<Micros(Micros)> m_dueIn;
  double m_at = 0.0;  // machine time of the next sample, in microseconds
  bool m_muted = false;
  std::optional<Decay> m_decay;  // while what was sent ends in a decay that a tone may cut
  std::vector<ToneSegment> m_tones;
  std::vector<float> m_samples;
};

}  // namespace zef
