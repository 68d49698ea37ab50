#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "console/host.h"

namespace zef {

// The speaker's tones in machine time, handed from the program thread to the sound device's thread.
class ToneTimeline {
 public:
  // `added` is called, on the program's thread, after each tone is added; set it before the program runs.
  void OnAdd(std::function<void()> added) { m_added = std::move(added); }
  // The program queued a tone. Tones arrive in order and never overlap.
  void Add(const ToneSegment& tone);
  // The speaker falls silent at `time`: tones are cut there and later ones dropped.
  void Silence(Micros time);
  // The tones that sound at some moment from `from` to `to`, in order, into `out`; tones that have ended
  // before `from` are forgotten.
  void Take(Micros from, Micros to, std::vector<ToneSegment>& out);
  // Whether a tone sounds at some moment after `time`.
  bool SoundsAfter(Micros time) const;

 private:
  mutable std::mutex m_mutex;
  std::deque<ToneSegment> m_tones;
  std::function<void()> m_added;
};

}  // namespace zef
