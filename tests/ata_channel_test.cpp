// The emulated ATA channels at register level, with machine time moved by
// hand: floating and pulled-down buses, the master standing in for a missing
// slave, BSY then DRQ, the packet signature, the fault models, soft reset.
#include <gtest/gtest.h>

#include "platform/ata.h"
#include "tests/support/fixture.h"

namespace {

using platform::DeviceConfig;
using Kind = DeviceConfig::Kind;

// Builds a scripted machine and resets everything to it, so a test calls this before touching
// ports, and loops call it again for each case. The arguments fill devices 1 to 4: primary master
// and slave, then secondary master and slave.
void Start(Kind pm, Kind ps, Kind sm = Kind::None, Kind ss = Kind::None, uint8_t floating = 0xFF) {
    platform::MachineConfig c;
    c.clock = platform::ClockMode::Scripted;   // machine time moves only when a test says so
    c.floatingBus = floating;
    // Slot 0 is filler that keeps kinds[p] in step with devices[p], which is used from 1.
    const Kind kinds[5] = {Kind::None, pm, ps, sm, ss};
    for (int p = 1; p <= 4; ++p) c.devices[p].kind = kinds[p];
    tarvinox::ResetEverything(c);
}

uint8_t In(uint16_t port) { return platform::InByte(port); }
void Out(uint16_t port, uint8_t v) { platform::OutByte(port, v); }
void Later(double seconds) { platform::AdvanceMachineTime(seconds); }

TEST(AtaChannel, EmptyChannelReadsTheFloatingValue) {
    for (uint8_t floating : {0xFF, 0x00}) {
        Start(Kind::None, Kind::None, Kind::None, Kind::None, floating);
        for (uint16_t port : {0x1F1, 0x1F2, 0x1F4, 0x1F5, 0x1F6, 0x1F7, 0x3F6, 0x172, 0x176, 0x376}) {
            // 0x55 differs from both floating values, so a register that stored the write would
            // show up in the read below.
            Out(0x1F2, 0x55);
            Out(0x172, 0x55);
            EXPECT_EQ(In(port), floating) << std::hex << port;
        }
        // Multiplying by 0x0101 copies the byte into both halves of the word: 0xFF gives 0xFFFF,
        // 0x00 gives 0.
        EXPECT_EQ(platform::InWord(0x1F0), floating * 0x0101);
    }
}

TEST(AtaChannel, MasterAnswersForMissingSlave) {
    Start(Kind::Disk, Kind::None);
    Out(0x1F6, 0xB0);   // select the slave
    Out(0x1F2, 0x5A);
    EXPECT_EQ(In(0x1F2), 0x5A) << "the master holds the shared registers";
    EXPECT_EQ(In(0x1F6), 0xB0);
    EXPECT_EQ(In(0x3F6), 0x00) << "status of a missing slave";
    Out(0x1F7, 0xEC);
    Later(1.0);
    EXPECT_EQ(In(0x3F6), 0x00) << "no command runs for the missing slave";
    Out(0x1F6, 0xA0);   // the master itself never saw the command
    // 0x50 is DRDY and DSC at rest. Had the master taken the command, the second that passed would
    // have left it at 0x58, with DRQ waiting.
    EXPECT_EQ(In(0x3F6), 0x50);
}

TEST(AtaChannel, MissingMasterWithSlaveFloats) {
    Start(Kind::None, Kind::Disk);
    EXPECT_EQ(In(0x1F6), 0xFF);
    Out(0x1F6, 0xA0);
    Out(0x1F2, 0x12);
    EXPECT_EQ(In(0x1F2), 0xFF);
    Out(0x1F6, 0xB0);
    // Both devices on a cable latch register writes whichever is selected; selection only decides
    // who answers reads. The 0x12 was written while the absent master was selected.
    EXPECT_EQ(In(0x1F2), 0x12) << "the slave took the write all the same";
}

TEST(AtaChannel, DiskIdentifyBusyThenData) {
    Start(Kind::Disk, Kind::None);
    EXPECT_EQ(In(0x1F6), 0xA0) << "obsolete bits 7 and 5 read as one";
    EXPECT_EQ(In(0x1F2), 0x01);
    EXPECT_EQ(In(0x3F6), 0x50);
    Out(0x1F7, 0xEC);
    EXPECT_EQ(In(0x3F6), 0x80) << "busy at once";
    Later(0.001);
    EXPECT_EQ(In(0x1F7), 0x80) << "still busy after 1 ms";
    // Brings the total to 3 ms, so BSY must fall somewhere after 1 ms and by 3 ms.
    Later(0.002);
    EXPECT_EQ(In(0x3F6), 0x58);
    const auto words = platform::ProfileWords(Kind::Disk);
    // Each read consumes one word of the 512-byte block, so exactly 256 reads are needed before
    // DRQ can drop. ASSERT stops at the first mismatch instead of reporting every later word.
    for (int k = 0; k < 256; ++k) ASSERT_EQ(platform::InWord(0x1F0), words[static_cast<size_t>(k)]) << k;
    EXPECT_EQ(In(0x3F6), 0x50) << "DRQ clears after the last word";
    EXPECT_EQ(In(0x1F5), 0x00);
    EXPECT_EQ(In(0x1F4), 0x00);
}

TEST(AtaChannel, PacketDeviceAbortsIdentifyDeviceThenAnswersPacketIdentify) {
    Start(Kind::None, Kind::None, Kind::CdRom);
    Out(0x176, 0xA0);
    Out(0x177, 0xEC);
    Later(0.01);
    EXPECT_EQ(In(0x376), 0x41) << "DRDY and ERR";
    EXPECT_EQ(In(0x171), 0x04) << "aborted";
    // 0xEB and 0x14 in the cylinder registers are the packet signature, which tells software to
    // try 0xA1 instead of 0xEC.
    EXPECT_EQ(In(0x175), 0xEB);
    EXPECT_EQ(In(0x174), 0x14);
    Out(0x177, 0xA1);
    EXPECT_EQ(In(0x376) & 0x80, 0x80);
    Later(0.01);
    // DRDY and DRQ without DSC, unlike the disk's 0x58.
    EXPECT_EQ(In(0x376), 0x48);
    EXPECT_EQ(platform::InWord(0x170), platform::ProfileWords(Kind::CdRom)[0]);
}

TEST(AtaChannel, DiskRefusesPacketIdentify) {
    Start(Kind::Disk, Kind::None);
    Out(0x1F7, 0xA1);
    Later(0.01);
    EXPECT_EQ(In(0x3F6), 0x51) << "ERR without DRQ";
    EXPECT_EQ(In(0x1F1), 0x04);
}

TEST(AtaChannel, FaultModels) {
    struct Case { Kind kind; uint8_t before, after; bool data; };
    // Busy never leaves 0x80, NoData accepts the command but never raises DRQ, and Error ends with
    // DRQ and ERR together: 0x50 + 0x08 + 0x01 = 0x59.
    for (Case c : {Case{Kind::Busy, 0x80, 0x80, false}, Case{Kind::NoData, 0x50, 0x50, false},
                   Case{Kind::Error, 0x50, 0x59, true}}) {
        Start(c.kind, Kind::None);
        EXPECT_EQ(In(0x3F6), c.before);
        Out(0x1F2, 0xC3);
        EXPECT_EQ(In(0x1F2), 0xC3) << "registers read back";
        Out(0x1F7, 0xEC);
        // Far beyond the 3 ms a healthy disk needs, so a status that has not changed by now counts
        // as stuck.
        Later(5.0);
        EXPECT_EQ(In(0x3F6), c.after);
        EXPECT_EQ(platform::InWord(0x1F0), c.data ? platform::ProfileWords(Kind::Disk)[0] : 0);
    }
}

TEST(AtaChannel, SoftResetRestoresSignature) {
    Start(Kind::None, Kind::None, Kind::CdRom, Kind::Disk);
    // Wipes the signature first, so finding it again below can only come from the reset.
    Out(0x174, 0x00);
    Out(0x175, 0x00);
    // With the slave selected beforehand, the next read shows the master's signature only if the
    // reset also moved the selection back.
    Out(0x176, 0xB0);
    Out(0x376, 0x04);   // SRST set ...
    Out(0x376, 0x00);   // ... and cleared
    EXPECT_EQ(In(0x175), 0xEB) << "master selected again, with its signature";
    EXPECT_EQ(In(0x174), 0x14);
    Out(0x176, 0xB0);
    EXPECT_EQ(In(0x175), 0x00);
    EXPECT_EQ(In(0x172), 0x01);
}

TEST(AtaChannel, DumpDeviceDecidesPacketFromWordZero) {
    // 0x848A and 0x8580 both have bit 15 set and bit 14 clear, yet only the second counts as a
    // packet device, so the top two bits alone cannot decide.
    for (auto [word0, packet] : {std::pair<uint16_t, bool>{0x848A, false}, {0x8580, true}, {0x0C5A, false}}) {
        platform::MachineConfig c;
        c.clock = platform::ClockMode::Scripted;
        c.devices[1].kind = Kind::Dump;
        c.devices[1].words[0] = word0;
        // Derived from the words, so word 0 has to be filled in before this call.
        c.devices[1].packet = platform::PacketDeviceWords(c.devices[1].words);
        tarvinox::ResetEverything(c);
        Out(0x1F7, 0xEC);
        Later(0.01);
        EXPECT_EQ(In(0x3F6), packet ? 0x41 : 0x58) << std::hex << word0;
        EXPECT_EQ(In(0x1F5), packet ? 0xEB : 0x00) << std::hex << word0;
    }
}

// --hardware without the permission of ioperm never touches a port.
TEST(AtaChannel, HardwareWithoutPermissionFloats) {
    platform::MachineConfig c;
    c.hardware = true;
    tarvinox::ResetEverything(c);
    EXPECT_EQ(In(0x1F7), 0xFF);
    EXPECT_EQ(In(0x3F6), 0xFF);
    EXPECT_EQ(platform::InWord(0x170), 0xFFFF);
}

// A driver owning the real ports makes the Windows check answer yes, as
// another system sharing the channels; only with --hardware.
TEST(AtaChannel, ClaimedPortsAnswerTheWindowsQuery) {
    struct Case { bool hardware, claimed, windows; uint16_t ax; };
    // Hardware mode and a claim are needed together; the windows setting answers yes by itself. AX
    // still holding 0x160A means nobody answered the query, while 0 means yes.
    for (Case c : {Case{true, true, false, 0x0000}, Case{true, false, false, 0x160A},
                   Case{false, true, false, 0x160A}, Case{false, false, true, 0x0000}}) {
        platform::MachineConfig config;
        config.hardware = c.hardware;
        config.windows = c.windows;
        tarvinox::ResetEverything(config);
        platform::NoteHardwarePortsClaimed(c.claimed);
        platform::Registers r;
        r.ax = 0x160A;
        platform::Interrupt(0x2F, r);
        EXPECT_EQ(r.ax, c.ax) << c.hardware << c.claimed << c.windows;
    }
    // The claim is set by its own call and not through MachineConfig, so it is put back here for
    // the tests that follow.
    platform::NoteHardwarePortsClaimed(false);
}

// One sample of /proc/ioports text with the expected answer. The name becomes the test's suffix,
// so it must be unique and hold only letters, digits or underscores.
struct IoportsCase {
    const char* name;
    std::string text;
    bool claimed;
};

class Ioports : public ::testing::TestWithParam<IoportsCase> {};

TEST_P(Ioports, DriverClaims) { EXPECT_EQ(platform::AtaPortsClaimed(GetParam().text), GetParam().claimed); }

// A driver name on a command or control range of either channel is a claim; a PCI bus or device
// address as owner is not. The kernel shows zeros to readers without privilege, so in the last
// case ata_piix cannot be tied to any port and the answer is no.
INSTANTIATE_TEST_SUITE_P(
    Texts, Ioports,
    ::testing::Values(
        IoportsCase{"LegacyDriver", "0000-0cf7 : PCI Bus 0000:00\n  0170-0177 : 0000:00:01.1\n    0170-0177 : ata_piix\n", true},
        IoportsCase{"ControlPortOnly", "  03f6-03f6 : pata_amd\n", true},
        IoportsCase{"OldIdeDriver", "01f0-01f7 : ide0\n03f6-03f6 : ide0\n", true},
        IoportsCase{"ControllerResourceWithoutDriver", "0000-0cf7 : PCI Bus 0000:00\n  01f0-01f7 : 0000:00:1f.1\n", false},
        IoportsCase{"OnlyOtherPorts", "0000-001f : dma1\n0060-0060 : keyboard\n03f8-03ff : serial\n", false},
        IoportsCase{"BusWindowAlone", "0000-0cf7 : PCI Bus 0000:00\n", false},
        IoportsCase{"Empty", "", false},
        IoportsCase{"HiddenAddresses", "0000-0000 : PCI Bus 0000:00\n  0000-0000 : ata_piix\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
