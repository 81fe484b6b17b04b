// The two ATA channels behind the task-file ports: 1F0h-1F7h with 3F6h and
// 170h-177h with 376h, each with a master and a slave slot.
//
// Reads come from the selected device. With only a master, the master
// answers the shared registers for the missing slave but never executes a
// command for it and shows status 00h, as the ATA standards ask. With no
// device at all the bus floats (FFh), or reads 00h on controllers that pull
// it down.
#include <memory>

#include "platform/ata.h"

namespace platform {
namespace {

class AtaChannel : public PortDevice {
public:
    AtaChannel(uint16_t base, uint16_t control, const DeviceConfig& master, const DeviceConfig& slave,
               uint8_t floating)
        : base_(base), control_(control), floating_(floating) {
        if (master.kind != DeviceConfig::Kind::None) device_[0] = std::make_unique<AtaDevice>(master);
        if (slave.kind != DeviceConfig::Kind::None) device_[1] = std::make_unique<AtaDevice>(slave);
    }

    uint8_t In(uint16_t port) override {
        if (port == control_) return ReadRegister(cRegStatus);
        if (port == base_) return static_cast<uint8_t>(ReadData());
        return ReadRegister(port - base_);
    }

    uint16_t InWord(uint16_t port) override {
        if (port == base_) return ReadData();
        return PortDevice::InWord(port);
    }

    void Out(uint16_t port, uint8_t value) override {
        if (port == control_) {
            WriteControl(value);
            return;
        }
        const int reg = port - base_;
        if (reg == cRegData) return;   // no data-out command is ever accepted
        if (reg == cRegStatus) {
            if (AtaDevice* d = device_[Selected()].get()) d->Command(value);
            return;
        }
        if (reg == cRegDriveHead) select_ = value;
        for (auto& d : device_)
            if (d) d->Write(reg, value);
    }

private:
    int Selected() const { return (select_ >> 4) & 1; }

    uint8_t ReadRegister(int reg) {
        const int sel = Selected();
        if (device_[sel]) return device_[sel]->Read(reg);
        if (sel == 1 && device_[0]) {
            // The master stands in for the missing slave.
            return reg == cRegStatus ? 0x00 : device_[0]->Read(reg);
        }
        return floating_;
    }

    uint16_t ReadData() {
        const int sel = Selected();
        if (device_[sel]) return device_[sel]->ReadData();
        if (sel == 1 && device_[0]) return 0x0000;
        return static_cast<uint16_t>(floating_ * 0x0101);
    }

    void WriteControl(uint8_t value) {
        // A soft reset (SRST, bit 2) takes effect when the bit is cleared again.
        const bool reset = (value & 0x04) != 0;
        if (resetting_ && !reset) {
            for (auto& d : device_)
                if (d) d->Reset();
            select_ = 0;
        }
        resetting_ = reset;
    }

    uint16_t base_, control_;
    uint8_t floating_;
    uint8_t select_ = 0;
    bool resetting_ = false;
    std::unique_ptr<AtaDevice> device_[2];
};

void AttachChannel(uint16_t base, uint16_t control, int masterPosition) {
    Machine& m = CurrentMachine();
    auto channel = std::make_unique<AtaChannel>(base, control, m.config.devices[masterPosition],
                                                m.config.devices[masterPosition + 1], m.config.floatingBus);
    AtaChannel* raw = channel.get();
    AttachOwnedPorts(base, base + 7, std::move(channel));
    AttachPorts(control, control, raw);
}

}  // namespace

void AttachAtaChannels() {
    if (CurrentMachine().config.hardware) {
        AttachRealAtaPorts();
        return;
    }
    AttachChannel(0x1F0, 0x3F6, 1);
    AttachChannel(0x170, 0x376, 3);
}

}  // namespace platform
