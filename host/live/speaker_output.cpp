#include "host/live/speaker_output.h"

#include <algorithm>
#include <cstring>

namespace zef {

void SoundHorizon::Report(const LiveWait& wait) {
  const std::lock_guard lock(m_mutex);
  m_known = true;
  m_held = false;
  m_wait = wait;
}

void SoundHorizon::Hold(Micros at) {
  const std::lock_guard lock(m_mutex);
  m_known = true;
  m_held = true;
  m_heldAt = at;
}

std::optional<Micros> SoundHorizon::At(WallTime wall) const {
  const std::lock_guard lock(m_mutex);
  if (!m_known) return std::nullopt;
  if (m_held) return m_heldAt;
  return m_wait.FinalAt(wall);
}

SpeakerOutput::SpeakerOutput(ToneTimeline& timeline, const SoundHorizon& horizon, int sampleRate, float amplitude)
    : m_timeline(timeline), m_horizon(horizon), m_sound(sampleRate, amplitude) {
  m_tones.reserve(64);
}

bool SpeakerOutput::WithinTone(double from, double to) const {
  return std::any_of(m_tones.begin(), m_tones.end(), [&](const ToneSegment& t) {
    return static_cast<double>(t.start) <= from && static_cast<double>(t.end) >= to;
  });
}

bool SpeakerOutput::Silent(double from, double to) const {
  return std::none_of(m_tones.begin(), m_tones.end(), [&](const ToneSegment& t) {
    return t.frequency > 0 && static_cast<double>(t.start) < to && static_cast<double>(t.end) > from;
  });
}

void SpeakerOutput::Restart(Micros at) {
  m_started = true;
  m_at = static_cast<double>(at);
  m_quietFills.store(0, std::memory_order_relaxed);
}

void SpeakerOutput::Fill(std::span<float> out, WallTime wall) {
  const std::optional<Micros> horizon = m_horizon.At(wall);
  if (!horizon) {
    for (float& sample : out) sample = m_sound.Rest();
    return;
  }
  const double edge = static_cast<double>(*horizon);
  const double want = edge - static_cast<double>(kLag);
  if (!m_started) {
    m_at = want;
    m_started = true;
  }
  const double step = m_sound.MicrosPerSample();
  const double span = step * static_cast<double>(out.size());
  constexpr double kSlack = 3'000;    // how far the clock may wander before it is pulled back
  constexpr double kGiveUp = 60'000;  // a device this far behind skips sound rather than lag on

  m_timeline.Take(static_cast<Micros>(std::min(m_at, want)), static_cast<Micros>(std::max(m_at, want) + span) + 1,
                  m_tones);
  if (m_at < want - kSlack && (Silent(m_at, want) || m_at < want - kGiveUp)) m_at = want;
  std::size_t held = 0;
  if (m_at > want + kSlack && Silent(m_at, m_at + span)) {
    held = std::min(out.size(), static_cast<std::size_t>((m_at - want) / step));
  }

  std::size_t i = 0;
  const bool quiet = m_sound.AtRest() && Silent(m_at, m_at + span);
  m_quietFills.store(quiet ? QuietFills() + 1 : 0, std::memory_order_relaxed);
  if (quiet) {
    // Nothing to play: what the loop below would do, without working it out sample by sample.
    std::memset(out.data(), 0, out.size_bytes());  // 0.0f is all bits clear
    const std::size_t free = out.size() - held;
    const std::size_t steps = edge > m_at ? std::min(free, static_cast<std::size_t>((edge - m_at) / step)) : 0;
    m_at += static_cast<double>(steps) * step;
    return;
  }
  for (; i < held; ++i) out[i] = m_sound.Rest();
  for (; i < out.size(); ++i) {
    // Past the horizon the machine may still queue a tone, so the speaker waits there; but a tone
    // already queued plays on (only a cut could change it), so that a late machine does not chop it.
    if (m_at + step > edge && !WithinTone(m_at, m_at + step)) {
      out[i] = m_sound.Rest();
      continue;
    }
    out[i] = m_sound.Next(m_at, m_tones);
    m_at += step;
  }
}

}  // namespace zef
