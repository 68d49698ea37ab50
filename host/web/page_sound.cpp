#include "host/web/page_sound.h"

#include <emscripten.h>

#include "host/live/sound_timing.h"
#include "host/live/volume.h"

namespace zef::page {

namespace {

// Each returns at once; `ZefPage` is page.js's object.
EM_JS(void, JsDescribeSound, (double leadSeconds, double restMillis, int maxVolume, int defaultVolume), {
  ZefPage.describeSound({ leadSeconds, restMillis, maxVolume, defaultVolume });
});
EM_JS(int, JsSampleRate, (), { return ZefPage.sampleRate(); });
EM_JS(void, JsCutSound, (double seconds), { ZefPage.cutSound(seconds); });
EM_JS(void, JsPlaySamples, (const float* samples, int count, double startSeconds, double dueInSeconds), {
  ZefPage.playSamples(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), startSeconds, dueInSeconds);
});

double Seconds(Micros micros) { return static_cast<double>(micros) / 1e6; }

}  // namespace

void DescribeSound() {
  JsDescribeSound(Seconds(kSoundLead), static_cast<double>(kSoundRest) / 1e3, kMaxVolume, kDefaultVolume);
}
int SampleRate() { return JsSampleRate(); }
void PlaySamples(const float* samples, int count, Micros startMicros, Micros dueInMicros) {
  JsPlaySamples(samples, count, Seconds(startMicros), Seconds(dueInMicros));
}
void CutSound(Micros micros) { JsCutSound(Seconds(micros)); }

}  // namespace zef::page

// The page's volume control, 0 to kMaxVolume, as the gain on the samples, which are made at full
// volume: the window's curve.
extern "C" EMSCRIPTEN_KEEPALIVE double ZefSpeakerGain(int volume) {
  return zef::SpeakerPeak(volume) / zef::SpeakerPeak(zef::kMaxVolume);
}