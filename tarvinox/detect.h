// Device detection: byte port access, the calibrated busy-wait, the probe of
// one device position with its IDENTIFY transfer, and the scan of all four
// positions with their summary lines.
#pragma once

#include <cstdint>
#include <string>

#include "general/bounded_array.h"

namespace tarvinox {

// ---------------------------------------------------------------- positions
// 1 primary master, 2 primary slave, 3 secondary master, 4 secondary slave.
constexpr int16_t cPositions = 4;

// ---------------------------------------------------------------- probe status
constexpr int16_t cProbeOk = 0;            // the 256 identify words were read
constexpr int16_t cProbeNoDevice = 1;      // sector count did not read back
constexpr int16_t cProbeBusyTimeout = 2;   // BSY stayed set for 10 tries
constexpr int16_t cProbeNoData = 3;        // no BSY clear with DRQ set within 5 tries
constexpr int16_t cProbeDeviceError = 4;   // ERR once the data were ready

// ---------------------------------------------------------------- module state
struct DetectionState {
    // calibrated delay
    int16_t sDelayCalibrated = 0;   // -1 once calibrated; never reset
    int32_t sLoopsPerMs = 0;        // dummy steps per millisecond
    float workingValue = 0;         // operand of the dummy step; stays 0
    int32_t stepCounter = 0;
    int32_t stepTotal = 0;
    int32_t calibrationCount = 0;
    float t1 = 0, t2 = 0;
    // identify words by position (1..4) and word number (0..255); never cleared
    int16_t sIdentify[cPositions + 1][256]{};
    // -1 when the position's last probe read its identify words
    int16_t sDevicePresent[cPositions + 1]{};
};

DetectionState& Detection();

// ---------------------------------------------------------------- port access
int16_t ReadPortByte(int16_t port);                 // 0..255
void WritePortByte(int16_t port, int16_t value);    // low 8 bits of value

// Returns after about `ms` milliseconds of busy-waiting; the first call
// calibrates against the clock instead (more than one second).
void CalibratedDelay(const int16_t& ms);
// Returns as soon as the clock reading differs from the one on entry.
void WaitClockTick();

// ---------------------------------------------------------------- probe
// Probes `position` (1..4): selects the device, tests the sector count
// register, sends IDENTIFY DEVICE (IDENTIFY PACKET DEVICE after a packet
// signature) and reads the answer into sIdentify. `status` is one of cProbe*.
void ProbeDevice(const int16_t& position, int16_t& status);

// ---------------------------------------------------------------- scan
// Probes positions 2, 1, 4, 3 with 500 ms between probes and writes the
// summary line of position k into list(k), k = 1..4; sets sDevicePresent.
// The list's lower bound must be 1 and its upper bound at least 4, else the
// program ends with "Illegal function call".
void ScanDevices(general::TextList& list);

// Identify texts of a position's words, leading blanks removed, trailing
// blanks kept; empty when the first word of the field is 0.
std::string ModelText(const int16_t& position);      // words 27..46
std::string SerialText(const int16_t& position);     // words 10..19
std::string FirmwareText(const int16_t& position);   // words 23..26

}  // namespace tarvinox
