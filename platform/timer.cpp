// Programmable interval timer channel 2 (ports 42h, 43h) and the system
// control port 61h: bit 0 the gate of channel 2, bit 1 the speaker data
// line, bit 4 the refresh toggle and bit 5 the output of channel 2 (read).
//
// The channel counts 1.193182 MHz of machine time. On a scripted clock,
// machine time stands still, so each access to these ports counts one
// microsecond there; a wait on the output still ends.
//
// Modes 0 (interrupt on terminal count), 2 (rate generator) and 3 (square
// wave) are modelled; the other modes count as mode 0. Channels 0 and 1 are
// not modelled (their control words are ignored).
#include <cmath>

#include "platform/machine.h"

namespace platform {
namespace {

constexpr double cInputClock = 1193182.0;
constexpr double cRefreshPeriod = 15.085e-6;

uint32_t FromBcd(uint32_t v) {
    return (v & 0xF) + ((v >> 4) & 0xF) * 10 + ((v >> 8) & 0xF) * 100 + ((v >> 12) & 0xF) * 1000;
}
uint32_t ToBcd(uint32_t v) {
    return (v % 10) | ((v / 10 % 10) << 4) | ((v / 100 % 10) << 8) | ((v / 1000 % 10) << 12);
}

class IntervalTimer : public PortDevice {
public:
    uint8_t In(uint16_t port) override {
        Update();
        if (port == 0x61) {
            uint8_t refresh = static_cast<uint8_t>(static_cast<uint64_t>(last_ / cRefreshPeriod) & 1);
            return static_cast<uint8_t>((control_ & 0x0F) | (refresh << 4) | (Output() ? 0x20 : 0));
        }
        if (port != 0x42) return 0xFF;   // 43h cannot be read
        if (statusLatched_) {
            statusLatched_ = false;
            return Status();
        }
        uint16_t value = latched_ ? latch_ : Count();
        uint8_t byte;
        switch (access_) {
            case 1: byte = static_cast<uint8_t>(value); latched_ = false; break;
            case 2: byte = static_cast<uint8_t>(value >> 8); latched_ = false; break;
            default:
                byte = readHigh_ ? static_cast<uint8_t>(value >> 8) : static_cast<uint8_t>(value);
                if (readHigh_) latched_ = false;
                readHigh_ = !readHigh_;
                break;
        }
        return byte;
    }

    void Out(uint16_t port, uint8_t value) override {
        Update();
        if (port == 0x61) return WriteControl(value);
        if (port == 0x43) return WriteMode(value);
        if (port != 0x42) return;
        switch (access_) {
            case 1: Load(value); break;
            case 2: Load(static_cast<uint32_t>(value) << 8); break;
            default:
                if (!lowWritten_) {
                    lowByte_ = value;
                    lowWritten_ = true;
                    if (mode_ == 0) loaded_ = false;   // the first byte stops the count
                } else {
                    lowWritten_ = false;
                    Load(lowByte_ | (static_cast<uint32_t>(value) << 8));
                }
                break;
        }
    }

private:
    bool Gate() const { return control_ & 0x01; }

    double Now() {
        Machine& m = CurrentMachine();
        if (m.config.clock == ClockMode::Scripted) work_ += 1e-6;
        return MachineSeconds() + work_;
    }

    // Counts the input clocks since the last access while the gate is open.
    void Update() {
        double now = Now();
        if (!started_) {
            started_ = true;
            last_ = now;
        }
        if (loaded_ && Gate() && now > last_) clocks_ += (now - last_) * cInputClock;
        last_ = now;
    }

    uint64_t Clocks() const { return static_cast<uint64_t>(std::floor(clocks_)); }

    bool Output() const {
        if (!loaded_) return mode_ != 0;   // mode 0 holds the output low until counted out
        const uint64_t c = Clocks();
        switch (mode_) {
            case 2: return !Gate() || c == 0 || (c - 1) % reload_ != reload_ - 1;
            case 3: return !Gate() || c % reload_ < (reload_ + 1) / 2;
            default: return c >= static_cast<uint64_t>(reload_) + 1;   // loading takes one clock
        }
    }

    uint16_t Count() const {
        if (!loaded_) return static_cast<uint16_t>(bcd_ ? ToBcd(reload_ % 10000) : reload_);
        const uint64_t c = Clocks();
        const uint64_t wrap = bcd_ ? 10000 : 65536;
        uint64_t value;
        switch (mode_) {
            case 2: value = c == 0 ? reload_ : reload_ - (c - 1) % reload_; break;
            case 3: value = (reload_ - (2 * c) % reload_) & ~1ull; break;
            default: value = c == 0 ? reload_ : (reload_ + wrap - (c - 1) % wrap) % wrap; break;
        }
        value %= wrap;
        return static_cast<uint16_t>(bcd_ ? ToBcd(static_cast<uint32_t>(value)) : value);
    }

    uint8_t Status() const {
        return static_cast<uint8_t>((Output() ? 0x80 : 0) | (loaded_ ? 0 : 0x40) | (access_ << 4) |
                                    (mode_ << 1) | (bcd_ ? 1 : 0));
    }

    void Load(uint32_t count) {
        if (bcd_) count = FromBcd(count);
        reload_ = count == 0 ? (bcd_ ? 10000u : 65536u) : count;
        loaded_ = true;
        clocks_ = 0;
    }

    void WriteMode(uint8_t value) {
        const uint8_t channel = value >> 6;
        if (channel == 3) {   // read-back command: bit 3 selects channel 2
            if (!(value & 0x08)) return;
            if (!(value & 0x20) && !latched_) Latch();
            if (!(value & 0x10)) statusLatched_ = true;
            return;
        }
        if (channel != 2) return;
        const uint8_t access = (value >> 4) & 3;
        if (access == 0) {
            if (!latched_) Latch();
            return;
        }
        access_ = access;
        mode_ = (value >> 1) & 7;
        if (mode_ >= 6) mode_ -= 4;   // 6 and 7 are 2 and 3
        bcd_ = value & 1;
        loaded_ = false;
        lowWritten_ = false;
        readHigh_ = false;
        latched_ = false;
        clocks_ = 0;
    }

    void Latch() {
        latch_ = Count();
        latched_ = true;
        readHigh_ = false;
    }

    void WriteControl(uint8_t value) {
        const bool wasGate = Gate(), wasSounding = Sounding();
        control_ = value & 0x0F;
        // Modes 2 and 3 start over on a rising gate; mode 0 only pauses.
        if (!wasGate && Gate() && (mode_ == 2 || mode_ == 3)) clocks_ = 0;
        if (!wasSounding && Sounding()) {
            Machine& m = CurrentMachine();
            if (m.host) m.host->Beep(static_cast<int>(cInputClock / reload_), 0);
        }
    }

    // The speaker follows the square wave while both low bits of 61h are set.
    bool Sounding() const { return (control_ & 0x03) == 0x03 && loaded_ && mode_ == 3; }

    uint8_t control_ = 0;   // bits 0-3 of port 61h
    uint8_t mode_ = 0, access_ = 3;
    bool bcd_ = false;
    uint32_t reload_ = 65536;
    bool loaded_ = false;
    bool lowWritten_ = false;
    uint8_t lowByte_ = 0;
    bool readHigh_ = false;
    bool latched_ = false;
    uint16_t latch_ = 0;
    bool statusLatched_ = false;
    double clocks_ = 0;     // input clocks counted since the count was loaded
    double last_ = 0;
    bool started_ = false;
    double work_ = 0;       // scripted clock: the accesses' own time
};

}  // namespace

void AttachTimer() {
    auto timer = std::make_unique<IntervalTimer>();
    PortDevice* device = timer.get();
    AttachOwnedPorts(0x42, 0x43, std::move(timer));
    AttachPorts(0x61, 0x61, device);
}

}  // namespace platform
