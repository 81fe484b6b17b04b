// Byte port access and the calibrated busy-wait.
//
// The wait counts dummy steps; the calibration measures how many steps fit
// in a second of the system clock, so both use the identical step.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/platform.h"
#include "tarvinox/detect.h"

namespace tarvinox {
namespace {

// Raises the working value to the power 2 through the general
// exponentiation. The value lives in the module state and is accessed as
// volatile, and the exponent is read from a volatile, so the optimiser can
// neither drop the step nor turn it into a multiplication.
inline void DummyStep(DetectionState& s) {
    volatile float exponent = 2.0f;
    volatile float& working = s.workingValue;
    working = std::pow(static_cast<float>(working), static_cast<float>(exponent));
}

// Runs the dummy step for step counter = 1 up to the step total; none when
// the total is 0 or negative. Kept out of line, so that the calibration
// measures the very machine code the delay runs.
[[gnu::noinline]] void RunSteps(DetectionState& s) {
    for (s.stepCounter = 1; s.stepCounter <= s.stepTotal; ++s.stepCounter) DummyStep(s);
}

// The calibration count doubles per pass; it stops growing here rather than
// overflow when the clock never shows a long enough pass.
constexpr int32_t cMaxCalibrationCount = 1 << 30;

}  // namespace

int16_t ReadPortByte(int16_t port) {
    return platform::InByte(static_cast<uint16_t>(port));
}

void WritePortByte(int16_t port, int16_t value) {
    platform::OutByte(static_cast<uint16_t>(port), static_cast<uint8_t>(value & 0xFF));
}

void WaitClockTick() {
    const float first = platform::Timer();
    while (platform::Timer() == first) {
    }
}

void CalibratedDelay(const int16_t& ms) {
    DetectionState& s = Detection();
    if (s.sDelayCalibrated) {
        // A product beyond the 32-bit range is held at its end of the range:
        // a long wait stays as long as the range allows, a negative count
        // never wraps round into a wait.
        const int64_t total = static_cast<int64_t>(ms) * s.sLoopsPerMs;
        s.stepTotal = static_cast<int32_t>(std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(),
                                                                std::numeric_limits<int32_t>::max()));
        RunSteps(s);
        return;
    }
    s.calibrationCount = 100;
    WaitClockTick();
    for (;;) {
        s.t1 = platform::Timer();
        s.stepTotal = s.calibrationCount;
        RunSteps(s);
        s.t2 = platform::Timer();
        if (s.t2 > s.t1 + 1.0f || s.calibrationCount >= cMaxCalibrationCount) break;
        s.calibrationCount *= 2;
    }
    s.sDelayCalibrated = -1;
    const float span = s.t2 - s.t1;
    double rate = span > 0 ? s.calibrationCount / (static_cast<double>(span) * 1000.0) : 0.0;
    if (rate > std::numeric_limits<int32_t>::max()) rate = std::numeric_limits<int32_t>::max();
    s.sLoopsPerMs = static_cast<int32_t>(std::nearbyint(rate));
}

}  // namespace tarvinox
