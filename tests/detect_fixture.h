// Machines for the detection tests: the clock follows the work done (machine
// time from processor time, twenty times faster than real time), and the
// calibrated delay is calibrated once per test program and then reused.
#pragma once

#include <vector>

#include "platform/ata.h"
#include "tarvinox/detect.h"
#include "tests/support/fixture.h"

namespace testing_support {

inline platform::MachineConfig EmptyDetectConfig() {
    platform::MachineConfig c;
    c.clock = platform::ClockMode::Machine;
    c.speed = 20;
    return c;
}

inline platform::DeviceConfig Device(platform::DeviceConfig::Kind kind) {
    platform::DeviceConfig d;
    d.kind = kind;
    return d;
}

// A device that answers with the given identify words.
inline platform::DeviceConfig DumpDevice(const std::array<uint16_t, 256>& words) {
    platform::DeviceConfig d;
    d.kind = platform::DeviceConfig::Kind::Dump;
    d.words = words;
    d.packet = platform::PacketDeviceWords(words);
    return d;
}

// Starts a fresh machine from `config` with the delay already calibrated.
inline void StartCalibrated(const platform::MachineConfig& config) {
    static int32_t loopsPerMs = -1;
    tarvinox::ResetEverything(config);
    if (loopsPerMs < 0) {
        tarvinox::CalibratedDelay(10);
        loopsPerMs = tarvinox::Detection().sLoopsPerMs;
        tarvinox::ResetEverything(config);
    }
    tarvinox::Detection().sDelayCalibrated = -1;
    tarvinox::Detection().sLoopsPerMs = loopsPerMs;
}

inline void StartTracing() {
    platform::CurrentMachine().tracing = true;
    platform::CurrentMachine().trace.clear();
}

inline std::vector<platform::TraceEvent> PortEvents() {
    std::vector<platform::TraceEvent> out;
    for (const auto& e : platform::CurrentMachine().trace)
        if (e.kind != platform::TraceEvent::Kind::Clock) out.push_back(e);
    return out;
}

}  // namespace testing_support
