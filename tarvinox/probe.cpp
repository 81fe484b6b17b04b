// The probe of one device position: select, register test, busy wait,
// IDENTIFY (PACKET) DEVICE, data wait and the 256-word transfer.
#include "inp16/inp16.h"
#include "tarvinox/detect.h"

namespace tarvinox {
namespace {

constexpr int16_t cWaitMs = 10;
// Ten tries of 10 ms give a busy device about 100 ms.
constexpr int16_t cBusyTries = 10;
constexpr int16_t cDataTries = 5;

constexpr int16_t cStatusBsy = 0x80;
constexpr int16_t cStatusDrq = 0x08;
constexpr int16_t cStatusErr = 0x01;

constexpr int16_t cIdentifyDevice = 0xEC;
constexpr int16_t cIdentifyPacketDevice = 0xA1;

// True when the alternate status showed BSY clear within the tries.
bool WaitNotBusy(int16_t altStatus) {
    for (int16_t attempt = 1; attempt <= cBusyTries; ++attempt) {
        // The delay precedes each read, so even the first try gives the device time to raise BSY
        // after a select or a command.
        CalibratedDelay(cWaitMs);
        if ((ReadPortByte(altStatus) & cStatusBsy) == 0) return true;
    }
    return false;
}

}  // namespace

void ProbeDevice(const int16_t& position, int16_t& status) {
    status = cProbeOk;
    if (position < 1 || position > cPositions) {   // no such position: nothing answers
        status = cProbeNoDevice;
        return;
    }
    const int16_t base = position <= 2 ? 0x1F0 : 0x170;
    const bool slave = position == 2 || position == 4;
    const int16_t driveHead = base + 6, sectorCount = base + 2, cylinderLow = base + 4,
                  cylinderHigh = base + 5, command = base + 7, data = base;
    // Gives 0x3F6 for the primary channel and 0x376 for the secondary. Unlike the regular status
    // at base + 7, reading it does not acknowledge a pending interrupt.
    const int16_t altStatus = base + 0x206;

    const int16_t savedSelect = ReadPortByte(driveHead);
    CalibratedDelay(cWaitMs);
    // Only bit 4, the device select, changes: 0xA0 becomes 0xB0 for a slave, 0xB0 becomes 0xA0 for
    // a master.
    WritePortByte(driveHead, slave ? (savedSelect | 0x10) : (savedSelect & 0xEF));

    const int16_t savedCount = ReadPortByte(sectorCount);
    // The complement differs from the old value in all eight bits, so a port that ignores writes
    // cannot pass. An empty channel reading 0xFF gets pattern 0x00 and still reads 0xFF. The mask
    // keeps the value in the 0..255 range of ReadPortByte.
    const int16_t pattern = ~savedCount & 0xFF;
    CalibratedDelay(cWaitMs);
    WritePortByte(sectorCount, pattern);
    CalibratedDelay(cWaitMs);
    if (ReadPortByte(sectorCount) != pattern) {
        status = cProbeNoDevice;
        return;
    }
    WritePortByte(sectorCount, savedCount);

    if (!WaitNotBusy(altStatus)) {
        status = cProbeBusyTimeout;
        return;
    }
    WritePortByte(command, cIdentifyDevice);
    CalibratedDelay(cWaitMs);
    const int16_t high = ReadPortByte(cylinderHigh);
    const int16_t low = ReadPortByte(cylinderLow);
    // A packet device rejects IDENTIFY DEVICE and leaves this signature in the cylinder registers.
    // It has to be asked again with its own command, once it is no longer busy.
    if (high == 0xEB && low == 0x14) {
        if (!WaitNotBusy(altStatus)) {
            status = cProbeBusyTimeout;
            return;
        }
        WritePortByte(command, cIdentifyPacketDevice);
    }

    bool ready = false;
    for (int16_t attempt = 1; attempt <= cDataTries && !ready; ++attempt) {
        CalibratedDelay(cWaitMs);
        // Both bits are judged from one read: 0x58 passes, while 0xD8 fails because DRQ means
        // nothing as long as BSY is set.
        ready = (ReadPortByte(altStatus) & (cStatusBsy | cStatusDrq)) == cStatusDrq;
    }
    if (!ready) {
        status = cProbeNoData;
        return;
    }
    if (ReadPortByte(altStatus) & cStatusErr) {
        status = cProbeDeviceError;
        return;
    }
    // Reached only on success, so a failed probe leaves the position's earlier words in place.
    int16_t (&words)[256] = Detection().sIdentify[position];
    // The port number stays the same because the device hands out its next word at each read; all
    // 256 must be taken to complete the transfer.
    for (int k = 0; k < 256; ++k) words[k] = inp16::ReadPortWord(data);
    WritePortByte(driveHead, savedSelect);
}

}  // namespace tarvinox
