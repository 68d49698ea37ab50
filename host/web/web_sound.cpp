#include "host/web/web_sound.h"

#include <cmath>

#include "host/live/volume.h"
#include "host/web/page_sound.h"

namespace zef {

namespace {
// The samples are made at full volume; the page scales them by its volume (ZefSpeakerGain).
const float kAmplitude = static_cast<float>(SpeakerPeak(100));
}  // namespace

WebSound::WebSound(int sampleRate, std::function<Micros(Micros)> dueIn)
    : m_sound(sampleRate, kAmplitude), m_dueIn(std::move(dueIn)) {}

void WebSound::Add(const ToneSegment& tone) {
  m_timeline.Add(tone);
  // The silence before the tone first, which sends nothing, so that its samples start at their time.
  RenderTo(tone.start);
  RenderTo(tone.end);
}

void WebSound::Silence(Micros time) {
  m_timeline.Silence(time);
  if (static_cast<double>(time) >= m_at) return;
  // The speaker fell silent within what the page was sent: it stops it there, the cone at rest.
  page::CutSound(time);
  m_at = static_cast<double>(time);
  m_sound = SpeakerSound(static_cast<int>(std::lround(1e6 / m_sound.MicrosPerSample())), kAmplitude);
}

void WebSound::Mute(bool muted, Micros at) {
  if (muted == m_muted) return;
  if (muted && static_cast<double>(at) < m_at) {
    page::CutSound(at);
    m_at = static_cast<double>(at);
  }
  m_muted = muted;
}

void WebSound::RenderTo(Micros final) {
  if (static_cast<double>(final) <= m_at) return;
  const double step = m_sound.MicrosPerSample();
  const auto count = static_cast<std::size_t>(std::floor((static_cast<double>(final) - m_at) / step));
  if (count == 0) return;
  const double end = m_at + static_cast<double>(count) * step;
  m_timeline.Take(static_cast<Micros>(m_at), static_cast<Micros>(std::ceil(end)) + 1, m_tones);
  // A silent speaker sends nothing: the page plays silence where no samples come.
  if (m_muted || (m_tones.empty() && m_sound.AtRest())) {
    m_at = end;
    return;
  }
  const Micros start = static_cast<Micros>(std::llround(m_at));
  m_samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    m_samples[i] = m_sound.Next(m_at, m_tones);
    m_at += step;
  }
  page::PlaySamples(m_samples.data(), static_cast<int>(count), start, m_dueIn(start));
}

}  // namespace zef
