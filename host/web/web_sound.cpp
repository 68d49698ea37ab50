#include "host/web/web_sound.h"

#include <cmath>

#include "host/live/volume.h"
#include "host/web/page_sound.h"

namespace zef {

namespace {
// The samples are made at full volume; the page scales them by its volume (ZefSpeakerGain).
const float kAmplitude = static_cast<float>(SpeakerPeak(kMaxVolume));
// The cone settles within a quarter of a second of its last tone (its 20 Hz DC block); a decay is sent
// for a second at most.
constexpr double kLongestDecayMicros = 1e6;
}  // namespace

WebSound::WebSound(int sampleRate, std::function<Micros(Micros)> dueIn)
    : m_sound(sampleRate, kAmplitude), m_dueIn(std::move(dueIn)) {}

void WebSound::Cut(double at) {
  page::CutSound(std::llround(at));
  m_at = at;
}

void WebSound::Add(const ToneSegment& tone) {
  if (m_decay && static_cast<double>(tone.start) < m_at) {
    // A tone within the decay sent: the cone as it was where the decay began, run on to the tone's
    // start (the samples sent), and the rest of the decay cut there.
    m_sound = m_decay->sound;
    m_at = m_decay->at;
    m_decay.reset();
    Render(static_cast<std::size_t>(std::floor((static_cast<double>(tone.start) - m_at) / m_sound.MicrosPerSample())),
           false);
    Cut(m_at);
  }
  m_timeline.Add(tone);
  // The silence before the tone first, which sends nothing, so that its samples start at their time.
  RenderTo(tone.start);
  RenderTo(tone.end);
}

void WebSound::Silence(Micros time) {
  m_timeline.Silence(time);
  // Within a decay sent there is no tone to cut: the cone settles as it would.
  if (static_cast<double>(time) >= m_at || (m_decay && static_cast<double>(time) >= m_decay->at)) return;
  // The speaker fell silent within a tone the page was sent: it stops it there, the cone at rest.
  m_decay.reset();
  Cut(static_cast<double>(time));
  m_sound = SpeakerSound(static_cast<int>(std::lround(1e6 / m_sound.MicrosPerSample())), kAmplitude);
}

void WebSound::Mute(bool muted, Micros at) {
  if (muted == m_muted) return;
  if (muted && static_cast<double>(at) < m_at) {
    m_decay.reset();
    Cut(static_cast<double>(at));
  }
  m_muted = muted;
}

void WebSound::RenderTo(Micros final) {
  if (m_decay && static_cast<double>(final) >= m_at) m_decay.reset();
  if (m_decay || static_cast<double>(final) <= m_at) return;
  // The machine has passed the last tone (which may end within the next sample): nothing it queues can
  // change the decay before its own start.
  const double step = m_sound.MicrosPerSample();
  if (!m_muted && !m_sound.AtRest() && !m_timeline.SoundsAfter(static_cast<Micros>(m_at + step))) return SendDecay();
  Render(static_cast<std::size_t>(std::floor((static_cast<double>(final) - m_at) / step)), true);
}

void WebSound::Render(std::size_t count, bool send) {
  if (count == 0) return;
  const double step = m_sound.MicrosPerSample();
  const double end = m_at + static_cast<double>(count) * step;
  m_timeline.Take(static_cast<Micros>(m_at), static_cast<Micros>(std::ceil(end)) + 1, m_tones);
  // A silent speaker sends nothing: the page plays silence where no samples come.
  if ((send && m_muted) || (m_tones.empty() && m_sound.AtRest())) {
    m_at = end;
    return;
  }
  const Micros start = static_cast<Micros>(std::llround(m_at));
  m_samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    m_samples[i] = m_sound.Next(m_at, m_tones);
    m_at += step;
  }
  if (send) page::PlaySamples(m_samples.data(), static_cast<int>(count), start, m_dueIn(start));
}

void WebSound::SendDecay() {
  m_decay = Decay{m_sound, m_at};
  const double step = m_sound.MicrosPerSample();
  const Micros start = static_cast<Micros>(std::llround(m_at));
  const double end = m_at + kLongestDecayMicros;
  // The last tone's end, within the first sample.
  m_timeline.Take(static_cast<Micros>(m_at), static_cast<Micros>(std::ceil(m_at + step)) + 1, m_tones);
  m_samples.clear();
  for (; (!m_tones.empty() || !m_sound.AtRest()) && m_at < end; m_at += step) {
    m_samples.push_back(m_sound.Next(m_at, m_tones));
    if (m_at + step >= static_cast<double>(m_tones.empty() ? 0 : m_tones.back().end)) m_tones.clear();
  }
  page::PlaySamples(m_samples.data(), static_cast<int>(m_samples.size()), start, m_dueIn(start));
}

}  // namespace zef
