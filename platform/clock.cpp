// The clock: machine time, the BIOS tick count and the seconds-since-midnight
// reading built from it.
//
// Real: host time times the speed factor. Machine (headless): every platform
// call counts as one microsecond of work, and a stretch of pure computation
// between two calls (a busy-wait) counts with the processor time it took,
// times the speed, once that is long enough to be a wait rather than the
// odd cost of a polling pass. Idle polling is then repeatable, whatever the
// load of the host, while calibrated waits still take their time.
// Scripted: successive readings from a list, for tests of timing code.
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/machine.h"

namespace platform {
namespace {

constexpr double cWorkPerCall = 1e-6;
// Machine seconds from which a stretch of computation counts. Measured in
// machine time, so that at a high speed the short busy-waits of the probe
// (a millisecond and up) still pass.
constexpr double cComputeGap = 5e-4;
constexpr uint32_t cTicksPerDay = 1573040;

double HostSeconds(ClockMode mode) {
    if (mode == ClockMode::Machine) {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

uint32_t TickCount(const Machine& m) {
    double seconds = m.config.startSeconds + m.clock.machineSeconds;
    auto ticks = static_cast<uint64_t>(std::floor(seconds * cTicksPerSecond));
    return static_cast<uint32_t>(ticks % cTicksPerDay);
}

}  // namespace

double MachineSeconds() { return CurrentMachine().clock.machineSeconds; }

void AdvanceMachineTime(double seconds) {
    Machine& m = CurrentMachine();
    double now = HostSeconds(m.config.clock);
    if (m.clock.hostMark == 0) m.clock.hostMark = now;
    double gap = now - m.clock.hostMark;
    m.clock.hostMark = now;
    switch (m.config.clock) {
        case ClockMode::Real:
            m.clock.machineSeconds += gap * m.config.speed;
            break;
        case ClockMode::Machine:
            m.clock.machineSeconds += cWorkPerCall;
            if (gap * m.config.speed > cComputeGap) m.clock.machineSeconds += gap * m.config.speed;
            break;
        case ClockMode::Scripted:
            break;
    }
    m.clock.machineSeconds += seconds;
}

float Timer() {
    Machine& m = CurrentMachine();
    AdvanceMachineTime(0);
    if (m.host) m.host->Touched();
    float reading;
    uint32_t ticks;
    if (m.config.clock == ClockMode::Scripted) {
        auto& list = m.config.scriptedTimes;
        if (m.clock.scriptedNext < list.size()) {
            reading = list[m.clock.scriptedNext++];
        } else {
            // Past the end of the script the clock ticks once per reading,
            // so that loops waiting on it still end.
            float last = list.empty() ? 0.0f : list.back();
            reading = last + static_cast<float>(++m.clock.scriptedNext - list.size()) /
                                 static_cast<float>(cTicksPerSecond);
        }
        ticks = static_cast<uint32_t>(reading * cTicksPerSecond);
    } else {
        ticks = TickCount(m);
        reading = static_cast<float>(ticks / cTicksPerSecond);
    }
    for (int i = 0; i < 4; ++i) m.memory[0x46C + i] = static_cast<uint8_t>(ticks >> (8 * i));
    if (m.tracing) m.trace.push_back({TraceEvent::Kind::Clock, 0, 0, reading, m.clock.machineSeconds});
    return reading;
}

}  // namespace platform
