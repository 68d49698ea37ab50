#include "host/sdl/audio_out.h"

#include <span>

namespace zef {

std::unique_ptr<AudioOut> AudioOut::Open(ToneTimeline& timeline, const SoundHorizon& horizon, float amplitude,
                                         std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<AudioOut> audio(new AudioOut);
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 480;  // 10 ms: small, so that the sound follows the machine closely
  want.callback = &AudioOut::Callback;
  want.userdata = audio.get();
  SDL_AudioSpec have{};
  audio->m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (audio->m_device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  audio->m_output = std::make_unique<SpeakerOutput>(timeline, horizon, have.freq, amplitude);
  SDL_PauseAudioDevice(audio->m_device, 0);
  return audio;
}

AudioOut::~AudioOut() {
  if (m_device != 0) SDL_CloseAudioDevice(m_device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOut::Stop() { SDL_PauseAudioDevice(m_device, 1); }

void AudioOut::Callback(void* self, Uint8* stream, int length) {
  auto* audio = static_cast<AudioOut*>(self);
  const std::span<float> out(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float));
  audio->m_output->Fill(out, SteadyClock::now());
}

}  // namespace zef
