// Inside the platform: the emulated ATA devices and channels, and the real
// task-file ports of --hardware.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/machine.h"

namespace platform {

// Status register bits.
constexpr uint8_t cAtaBsy = 0x80, cAtaDrdy = 0x40, cAtaDsc = 0x10, cAtaDrq = 0x08, cAtaErr = 0x01;
// Error register bits.
constexpr uint8_t cAtaAbrt = 0x04;

// Task-file register offsets from the channel's base port.
enum AtaRegister : int {
    cRegData = 0, cRegError = 1, cRegSectorCount = 2, cRegSectorNumber = 3,
    cRegCylinderLow = 4, cRegCylinderHigh = 5, cRegDriveHead = 6, cRegStatus = 7,
};

// One device of a channel. It keeps its own copy of the task file (a write
// of the host reaches both devices of the channel) and runs a command over
// machine time: BSY first, then the command's outcome.
class AtaDevice {
public:
    explicit AtaDevice(const DeviceConfig& config);

    uint8_t Read(int reg);               // registers 1..7
    void Write(int reg, uint8_t value);  // registers 1..6
    void Command(uint8_t command);
    uint16_t ReadData();
    uint8_t Status();
    void Reset();                        // the state after power-on or a soft reset

    bool Packet() const { return packet_; }

private:
    enum class Phase { Idle, Busy, Transfer };
    enum class Outcome { Data, DataWithError, NoData, Abort, Refuse };
    void Update();

    DeviceConfig::Kind kind_;
    std::array<uint16_t, 256> words_;
    bool packet_;
    uint8_t reg_[8] = {};
    uint8_t status_ = 0;
    Phase phase_ = Phase::Idle;
    Outcome outcome_ = Outcome::Data;
    double readyAt_ = 0;
    int next_ = 0;   // next identify word of a transfer
};

// Built-in identify data of a profile kind (Disk, CdRom and the faults,
// which answer with the disk's data).
std::array<uint16_t, 256> ProfileWords(DeviceConfig::Kind kind);

// Whether word 0 of identify data says the device is a packet device.
bool PacketDeviceWords(const std::array<uint16_t, 256>& words);

// Parses the content of a dump file: 512 raw bytes (little-endian words) or
// the text of hdparm --Istdout. False with what is wrong in `fault`.
bool ParseIdentifyDump(const std::string& content, std::array<uint16_t, 256>& words, std::string& fault);

// --hardware: attaches the real task-file ports (granted by PrepareHardware).
void AttachRealAtaPorts();

// Whether a kernel driver claims any of the ATA task-file ports, from the
// text of /proc/ioports.
bool AtaPortsClaimed(const std::string& ioports);
// Whether a driver claims the ports, as PrepareHardware found it.
bool HardwarePortsClaimed();
void NoteHardwarePortsClaimed(bool claimed);

}  // namespace platform
