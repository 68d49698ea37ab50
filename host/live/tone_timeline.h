#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "console/host.h"

namespace zef {

// The speaker's tones in machine time, handed from the program thread to the sound device's thread.
class ToneTimeline {
 public:
  // The program queued a tone. Tones arrive in order and never overlap.
  void Add(const ToneSegment& tone);
  // The speaker falls silent at `time`: tones are cut there and later ones dropped.
  void Silence(Micros time);
  // The tones that sound at some moment from `from` to `to`, in order, into `out`; tones that have ended
  // before `from` are forgotten.
  void Take(Micros from, Micros to, std::vector<ToneSegment>& out);
  // Whether a tone sounds at some moment after `time`.
  bool EndsAfter(Micros time) const;

 private:
  mutable std::mutex m_mutex;
  std::deque<ToneSegment> m_tones;
};

}  // namespace zef
