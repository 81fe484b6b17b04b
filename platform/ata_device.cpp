// Emulated ATA devices: a hard disk, an ATAPI CD-ROM, devices loaded from
// identify dumps, and faulty devices (stuck busy, never ready, error).
#include "platform/ata.h"

namespace platform {
namespace {

// How long a device stays busy with a command. The probe looks 10 ms after
// the command, so every answer is there by its first look.
constexpr double cIdentifySeconds = 0.002;
constexpr double cAbortSeconds = 0.0005;
constexpr double cPacketIdentifySeconds = 0.003;

constexpr uint8_t cCmdIdentifyDevice = 0xEC;
constexpr uint8_t cCmdIdentifyPacketDevice = 0xA1;

bool AllZero(const std::array<uint16_t, 256>& words) {
    for (uint16_t w : words)
        if (w != 0) return false;
    return true;
}

}  // namespace

bool PacketDeviceWords(const std::array<uint16_t, 256>& words) {
    // 848Ah is the CompactFlash value of word 0: an ATA device despite its bits.
    return (words[0] & 0xC000) == 0x8000 && words[0] != 0x848A;
}

AtaDevice::AtaDevice(const DeviceConfig& config)
    : kind_(config.kind), words_(config.words), packet_(config.packet) {
    if (kind_ != DeviceConfig::Kind::Dump && AllZero(words_)) words_ = ProfileWords(kind_);
    if (kind_ == DeviceConfig::Kind::CdRom) packet_ = true;
    Reset();
}

void AtaDevice::Reset() {
    // The signature of the device kind; the obsolete bits 7 and 5 of the
    // drive/head register read as one.
    reg_[cRegError] = 0x01;   // diagnostics passed
    reg_[cRegSectorCount] = 0x01;
    reg_[cRegSectorNumber] = 0x01;
    reg_[cRegCylinderLow] = packet_ ? 0x14 : 0x00;
    reg_[cRegCylinderHigh] = packet_ ? 0xEB : 0x00;
    reg_[cRegDriveHead] = 0xA0;
    phase_ = Phase::Idle;
    next_ = 0;
    status_ = packet_ ? 0x00 : static_cast<uint8_t>(cAtaDrdy | cAtaDsc);
    if (kind_ == DeviceConfig::Kind::Busy) status_ = cAtaBsy;
}

void AtaDevice::Update() {
    if (phase_ != Phase::Busy || MachineSeconds() < readyAt_) return;
    const uint8_t ready = packet_ ? cAtaDrdy : static_cast<uint8_t>(cAtaDrdy | cAtaDsc);
    switch (outcome_) {
        case Outcome::Data:
            phase_ = Phase::Transfer;
            next_ = 0;
            status_ = ready | cAtaDrq;
            break;
        case Outcome::DataWithError:
            phase_ = Phase::Transfer;
            next_ = 0;
            status_ = ready | cAtaDrq | cAtaErr;
            break;
        case Outcome::NoData:
            phase_ = Phase::Idle;
            status_ = ready;
            break;
        case Outcome::Refuse:
            phase_ = Phase::Idle;
            reg_[cRegError] = cAtaAbrt;
            status_ = ready | cAtaErr;
            break;
        case Outcome::Abort:
            // A packet device refuses IDENTIFY DEVICE and shows its signature.
            phase_ = Phase::Idle;
            reg_[cRegError] = cAtaAbrt;
            reg_[cRegSectorCount] = 0x01;
            reg_[cRegSectorNumber] = 0x01;
            reg_[cRegCylinderLow] = 0x14;
            reg_[cRegCylinderHigh] = 0xEB;
            status_ = cAtaDrdy | cAtaErr;
            break;
    }
}

uint8_t AtaDevice::Status() {
    Update();
    return status_;
}

uint8_t AtaDevice::Read(int reg) {
    if (reg == cRegStatus) return Status();
    Update();
    if (reg == cRegDriveHead) return reg_[cRegDriveHead] | 0xA0;
    return reg_[reg];
}

void AtaDevice::Write(int reg, uint8_t value) {
    if (reg == cRegError) return;   // features: nothing here uses them
    reg_[reg] = value;
}

void AtaDevice::Command(uint8_t command) {
    Update();
    if (status_ & cAtaBsy) return;   // a busy device ignores the command register
    reg_[cRegError] = 0;
    if (command == cCmdIdentifyDevice && packet_) {
        outcome_ = Outcome::Abort;
        readyAt_ = MachineSeconds() + cAbortSeconds;
    } else if (command == cCmdIdentifyDevice || (command == cCmdIdentifyPacketDevice && packet_)) {
        outcome_ = kind_ == DeviceConfig::Kind::NoData  ? Outcome::NoData
                   : kind_ == DeviceConfig::Kind::Error ? Outcome::DataWithError
                                                        : Outcome::Data;
        readyAt_ = MachineSeconds() + (packet_ ? cPacketIdentifySeconds : cIdentifySeconds);
    } else {
        // Every other command is refused.
        outcome_ = Outcome::Refuse;
        readyAt_ = MachineSeconds();
    }
    phase_ = Phase::Busy;
    status_ = cAtaBsy;
}

uint16_t AtaDevice::ReadData() {
    Update();
    if (phase_ != Phase::Transfer) return 0x0000;
    uint16_t word = words_[static_cast<size_t>(next_++)];
    if (next_ == 256) {
        phase_ = Phase::Idle;
        status_ = packet_ ? cAtaDrdy : static_cast<uint8_t>(cAtaDrdy | cAtaDsc);
    }
    return word;
}

}  // namespace platform
