/*
 * Opens the sound device, fills its buffers from SDL's audio thread, and closes and reopens it
 * around long silences. The callback and the timeline's hook only call the wake function; opening
 * and closing happen in Tend, on the thread that answers it. The atomic sleep flag links the two
 * sides, telling the hook when a new tone needs a wake.
 */
#include "host/sdl/audio_out.h"

#include <span>

namespace zef {

Result<std::unique_ptr<AudioOut>> AudioOut::Open(ToneTimeline& timeline, const SoundHorizon& horizon,
                                                 float amplitude, std::function<void()> wake) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Failure{SDL_GetError()};
  std::unique_ptr<AudioOut> audio(new AudioOut(timeline, horizon, std::move(wake)));
  if (const Result<void> opened = audio->OpenDevice(); !opened) return Failure{opened.Error()};
  audio->m_output = std::make_unique<SpeakerOutput>(timeline, horizon, audio->m_rate, amplitude);
  // The hook keeps a raw pointer to this object, so the destructor has to clear it.
  timeline.OnAdd([self = audio.get()] {
    if (self->m_asleep.load()) self->m_wake();
  });
  SDL_PauseAudioDevice(audio->m_device, 0);
  return audio;
}

Result<void> AudioOut::OpenDevice() {
  SDL_AudioSpec want{};
  want.freq = m_rate > 0 ? m_rate : 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kCallbackSamples;
  want.callback = &AudioOut::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The first opening accepts the device's own rate; later ones insist on it, because the output
  // was built for that rate.
  m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, m_rate > 0 ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (m_device == 0) return Failure{SDL_GetError()};
  m_rate = have.freq;
  return {};
}

AudioOut::~AudioOut() {
  // Unhooked first, so that a tone added during teardown finds no half-destroyed object.
  m_timeline.OnAdd(nullptr);
  if (m_device != 0) SDL_CloseAudioDevice(m_device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOut::Tend() {
  if (m_stopped) return;
  const std::optional<Micros> horizon = m_horizon.At(SteadyClock::now());
  if (!horizon) return;
  const Micros played = *horizon - SpeakerOutput::kLag;
  if (m_device != 0) {
    if (m_output->QuietFills() < kQuietFills) return;
    // Asleep before the last look at the timeline: a tone added after it wakes the window again.
    m_asleep.store(true);
    if (m_timeline.SoundsAfter(played)) {
      m_asleep.store(false);
      return;
    }
    SDL_CloseAudioDevice(m_device);
    // Zero marks the device as closed, which sends the next Tend to the reopening branch.
    m_device = 0;
    return;
  }
  if (!m_timeline.SoundsAfter(played)) return;
  if (!OpenDevice()) return;
  // From the machine's moment of waking, the tone's start included, however long the device took to open.
  m_output->Restart(played);
  m_asleep.store(false);
  // A device opens paused, so the restart above is done before the callback can run.
  SDL_PauseAudioDevice(m_device, 0);
}

void AudioOut::Stop() {
  m_stopped = true;
  if (m_device != 0) SDL_PauseAudioDevice(m_device, 1);
}

void AudioOut::Callback(void* self, Uint8* stream, int length) {
  auto* audio = static_cast<AudioOut*>(self);
  const std::span<float> out(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float));
  audio->m_output->Fill(out, SteadyClock::now());
  // Equality, not at least, so that a count climbing past the limit does not wake the window at
  // every callback.
  if (audio->m_output->QuietFills() == kQuietFills) audio->m_wake();
}

}  // namespace zef
