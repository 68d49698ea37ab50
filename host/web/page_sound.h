#pragma once

#include "console/machine_time.h"

namespace zef::page {

// The page's sound (sound.js): Web Audio, which plays the speaker's samples on its own clock. Everything
// here returns at once.

// Tells the page how every host feeds a sound device, the lead and the rest (host/live/sound_timing.h),
// and the volume control's range and its setting until the player moves it (host/live/volume.h).
void DescribeSound();
// The audio device's sample rate.
int SampleRate();
// Samples of the speaker that begin at machine time `startMicros`, which is due `dueInMicros` from now
// on the wall clock (less than 0: it is late).
void PlaySamples(const float* samples, int count, Micros startMicros, Micros dueInMicros);
// The speaker falls silent at machine time `micros`: what was sent to play after it is stopped there.
void CutSound(Micros micros);

}  // namespace zef::page
