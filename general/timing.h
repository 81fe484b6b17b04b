// Timing helpers: a stopwatch on the time of day and a busy wait in
// milliseconds on channel 2 of the interval timer.
#pragma once

#include <cstdint>

namespace general {

void StartTimer();
float ElapsedSeconds();
// 0 to 32767 milliseconds; 0 and negative delays return at once.
void DelayMilliseconds(int16_t milliseconds);

}  // namespace general
