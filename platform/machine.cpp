// The machine object: memory image, port bus and interrupt dispatch.
#include "platform/machine.h"

#include <stdexcept>

namespace platform {
namespace {

std::unique_ptr<Machine> gMachine;

// Every platform call goes through here: the clock advances with the work
// done, and the host may present the screen.
void Touch() {
    Machine& m = CurrentMachine();
    AdvanceMachineTime(0);   // lets the clock account for the work done
    if (m.host) m.host->Touched();
}

void PutWord(uint32_t linear, uint16_t value, std::vector<uint8_t>& memory) {
    memory[linear] = static_cast<uint8_t>(value);
    memory[linear + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

MachineConfig DemoConfig() {
    MachineConfig config;
    config.clock = ClockMode::Real;
    config.devices[1].kind = DeviceConfig::Kind::Disk;
    config.devices[3].kind = DeviceConfig::Kind::CdRom;
    return config;
}

uint16_t Machine::VideoSegment() const {
    return memory[0x449] == 7 ? 0xB000 : 0xB800;
}

uint8_t* Machine::Cell(int page, int row, int col) {
    uint32_t linear = VideoSegment() * 16u +
                      static_cast<uint32_t>(page * cPageBytes + 160 * (row - 1) + 2 * (col - 1));
    return &memory[linear];
}

Machine& StartMachine(const MachineConfig& config) {
    gMachine.reset();   // devices of the old machine go first
    gMachine = std::make_unique<Machine>();
    Machine& m = *gMachine;
    m.config = config;
    m.memory.assign(cMemorySize, 0);
    m.clock.machineSeconds = 0;
    // Every interrupt vector points at a bare IRET in the BIOS area.
    const uint16_t iretSegment = 0xF000, iretOffset = 0xFF53;
    m.memory[iretSegment * 16u + iretOffset] = 0xCF;
    for (uint32_t v = 0; v < 256; ++v) {
        PutWord(v * 4, iretOffset, m.memory);
        PutWord(v * 4 + 2, iretSegment, m.memory);
    }
    ResetVideo();
    SetUpMouseVector();
    AttachTimer();
    AttachAtaChannels();
    return m;
}

Machine& CurrentMachine() {
    if (!gMachine) StartMachine(MachineConfig{});
    return *gMachine;
}

void SetHost(Host* host) { CurrentMachine().host = host; }

void AttachPorts(uint16_t first, uint16_t last, PortDevice* device) {
    CurrentMachine().ports.push_back({first, last, device});
}

void AttachOwnedPorts(uint16_t first, uint16_t last, std::unique_ptr<PortDevice> device) {
    Machine& m = CurrentMachine();
    m.ports.push_back({first, last, device.get()});
    m.ownedDevices.push_back(std::move(device));
}

namespace {
PortDevice* DeviceAt(uint16_t port) {
    for (auto& a : CurrentMachine().ports)
        if (port >= a.first && port <= a.last) return a.device;
    return nullptr;
}
}  // namespace

uint8_t InByte(uint16_t port) {
    Touch();
    PortDevice* d = DeviceAt(port);
    uint8_t value = d ? d->In(port) : 0xFF;   // nothing drives the bus: it floats high
    Machine& m = CurrentMachine();
    if (m.tracing) m.trace.push_back({TraceEvent::Kind::In, port, value, 0, m.clock.machineSeconds});
    return value;
}

void OutByte(uint16_t port, uint8_t value) {
    Touch();
    Machine& m = CurrentMachine();
    if (m.tracing) m.trace.push_back({TraceEvent::Kind::Out, port, value, 0, m.clock.machineSeconds});
    if (PortDevice* d = DeviceAt(port)) d->Out(port, value);
}

uint16_t InWord(uint16_t port) {
    Touch();
    PortDevice* d = DeviceAt(port);
    uint16_t value = d ? d->InWord(port) : 0xFFFF;
    Machine& m = CurrentMachine();
    if (m.tracing) m.trace.push_back({TraceEvent::Kind::InWord, port, value, 0, m.clock.machineSeconds});
    return value;
}

uint8_t PeekByte(uint16_t segment, uint16_t offset) {
    Touch();
    uint32_t linear = (segment * 16u + offset) & (cMemorySize - 1);
    if (linear >= 0x46C && linear < 0x471) Timer();   // keeps the BIOS tick count current
    return CurrentMachine().memory[linear];
}

void PokeByte(uint16_t segment, uint16_t offset, uint8_t value) {
    Touch();
    CurrentMachine().memory[(segment * 16u + offset) & (cMemorySize - 1)] = value;
}

void Interrupt(uint8_t number, Registers& regs) {
    Touch();
    switch (number) {
        case 0x10: Int10(regs); break;
        case 0x13: Int13(regs); break;
        case 0x16: Int16(regs); break;
        case 0x2F: Int2F(regs); break;
        case 0x33: Int33(regs); break;
        default: break;   // an IRET: nothing changes
    }
}

}  // namespace platform
