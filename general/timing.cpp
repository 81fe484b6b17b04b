// Timing helpers: a stopwatch on the time of day and a busy wait on timer
// channel 2.
#include "general/timing.h"

#include "general/state.h"
#include "platform/platform.h"

namespace general {

namespace {
constexpr uint16_t cTimerData = 0x42, cTimerMode = 0x43, cSystemControl = 0x61;
constexpr uint8_t cGate = 0x01, cOutput = 0x20;
constexpr int32_t cClocksPerMillisecond = 1193;

void GateOff() { platform::OutByte(cSystemControl, platform::InByte(cSystemControl) & ~cGate); }
void GateOn() { platform::OutByte(cSystemControl, platform::InByte(cSystemControl) | cGate); }
void WaitForOutput() {
    while (!(platform::InByte(cSystemControl) & cOutput)) {
    }
}
}  // namespace

void StartTimer() {
    const float now = platform::Timer();
    float next = now;
    while (next == now) next = platform::Timer();   // the start of a new tick
    General().sStartTime = next;
}

float ElapsedSeconds() { return platform::Timer() - General().sStartTime; }

void DelayMilliseconds(int16_t milliseconds) {
    if (milliseconds <= 0) return;
    GateOff();
    platform::OutByte(cTimerMode, 0xB0);   // channel 2, low then high byte, mode 0, binary
    const int32_t ticks = static_cast<int32_t>(milliseconds) * cClocksPerMillisecond;
    const int32_t whole = ticks / 65536, rest = ticks % 65536;
    for (int32_t i = 0; i < whole; ++i) {
        platform::OutByte(cTimerData, 0);   // a full count of 65536
        platform::OutByte(cTimerData, 0);
        GateOn();
        WaitForOutput();
    }
    if (rest != 0) {
        GateOff();
        platform::OutByte(cTimerData, static_cast<uint8_t>(rest & 0xFF));
        platform::OutByte(cTimerData, static_cast<uint8_t>(rest >> 8));
        GateOn();
        WaitForOutput();
    }
    GateOff();
}

}  // namespace general
