#pragma once

#include <SDL.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "console/result.h"
#include "host/live/speaker_output.h"

namespace zef {

// The sound device, fed from the tone timeline by SDL's audio thread. After a while of silence the
// device is closed, so that a program waiting for a key costs no audio thread waking a hundred times a
// second; the next tone opens it again and plays from its start.
class AudioOut {
 public:
  // Opens the default device; nothing, with `error` saying why, when there is none. `wake` is called,
  // from any thread, when the device should be closed or opened: the window's thread then calls Tend.
  static Result<std::unique_ptr<AudioOut>> Open(ToneTimeline& timeline, const SoundHorizon& horizon,
                                                float amplitude, std::function<void()> wake);
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  // Closes the device when it has been silent for long and nothing is to sound, opens it when something is.
  void Tend();
  // Silences the device at once.
  void Stop();

 private:
  // 10 ms at 48 kHz: small, so that the sound follows the machine closely.
  static constexpr int kCallbackSamples = 480;
  // Silence for this many callbacks (the sound's rest) closes the device.
  static constexpr int kQuietFills = static_cast<int>(kSoundRest * 48'000 / 1'000'000 / kCallbackSamples);

  AudioOut(ToneTimeline& timeline, const SoundHorizon& horizon, std::function<void()> wake)
      : m_timeline(timeline), m_horizon(horizon), m_wake(std::move(wake)) {}
  Result<void> OpenDevice();
  static void Callback(void* self, Uint8* stream, int length);

  ToneTimeline& m_timeline;
  const SoundHorizon& m_horizon;
  std::function<void()> m_wake;
  SDL_AudioDeviceID m_device = 0;
  int m_rate = 0;
  std::unique_ptr<SpeakerOutput> m_output;
  std::atomic<bool> m_asleep{false};
  bool m_stopped = false;
};

}  // namespace zef
