#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "host/sdl/speaker_output.h"

namespace zef {

// The sound device, fed from the tone timeline by SDL's audio thread.
class AudioOut {
 public:
  // Opens the default device; nothing, with `error` saying why, when there is none.
  static std::unique_ptr<AudioOut> Open(ToneTimeline& timeline, const SoundHorizon& horizon, float amplitude,
                                        std::string& error);
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  // Silences the device at once.
  void Stop();

 private:
  AudioOut() = default;
  static void Callback(void* self, Uint8* stream, int length);

  SDL_AudioDeviceID m_device = 0;
  std::unique_ptr<SpeakerOutput> m_output;
};

}  // namespace zef
