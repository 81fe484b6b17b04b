// The probe of one position against the emulated device models.
#include <gtest/gtest.h>

#include "tests/detect_fixture.h"

namespace {

using platform::DeviceConfig;
using platform::TraceEvent;
using Kind = DeviceConfig::Kind;
using namespace testing_support;
using namespace tarvinox;

// One row of the table. devices has five elements so that it can be indexed directly by position 1
// to 4; element 0 is a filler that the loop in the test skips.
struct StatusCase {
    const char* name;
    Kind devices[5];            // by position 1..4
    uint8_t floatingBus;
    int16_t position;
    int16_t expected;
};

class ProbeStatus : public ::testing::TestWithParam<StatusCase> {};

// Builds all four positions from the row, probes one of them and checks both the status and what
// happened to the identify words stored for that position.
TEST_P(ProbeStatus, FromDeviceModel) {
    const StatusCase& c = GetParam();
    platform::MachineConfig config = EmptyDetectConfig();
    config.floatingBus = c.floatingBus;
    for (int p = 1; p <= 4; ++p) config.devices[p] = Device(c.devices[p]);
    StartCalibrated(config);
    // Planted after StartCalibrated, because that call resets everything. Word 100 then tells
    // whether the probe stored a new block or left the old one alone.
    Detection().sIdentify[c.position][100] = 0x1234;   // left from an earlier scan
    int16_t status = -7;
    ProbeDevice(c.position, status);
    EXPECT_EQ(status, c.expected);
    if (c.expected == cProbeOk)
        EXPECT_NE(Detection().sIdentify[c.position][100], 0x1234);
    else
        EXPECT_EQ(Detection().sIdentify[c.position][100], 0x1234) << "a failed probe keeps the words";
}

constexpr Kind N = Kind::None, D = Kind::Disk, C = Kind::CdRom;

// An absent slave gives cProbeNoData when a master is present and cProbeNoDevice on an empty
// channel, because the master answers for it. An absent master with a slave present still gives
// cProbeNoDevice. The name of each row becomes part of the test name, so names must be unique and
// use letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Models, ProbeStatus,
    ::testing::Values(
        StatusCase{"EmptyChannelFloatsHigh", {N, N, N, N, N}, 0xFF, 1, cProbeNoDevice},
        StatusCase{"EmptyChannelFloatsHighSlave", {N, N, N, N, N}, 0xFF, 2, cProbeNoDevice},
        StatusCase{"EmptyChannelReadsZero", {N, N, N, N, N}, 0x00, 1, cProbeNoDevice},
        StatusCase{"EmptyChannelReadsZeroSlave", {N, N, N, N, N}, 0x00, 4, cProbeNoDevice},
        StatusCase{"MissingSlaveBehindMaster", {N, D, N, N, N}, 0xFF, 2, cProbeNoData},
        StatusCase{"MissingSlaveBehindCdRom", {N, N, N, C, N}, 0xFF, 4, cProbeNoData},
        StatusCase{"MissingMasterBeforeSlave", {N, N, D, N, N}, 0xFF, 1, cProbeNoDevice},
        StatusCase{"Disk", {N, D, N, N, N}, 0xFF, 1, cProbeOk},
        StatusCase{"SlaveDisk", {N, D, D, N, N}, 0xFF, 2, cProbeOk},
        StatusCase{"CdRom", {N, N, N, C, N}, 0xFF, 3, cProbeOk},
        StatusCase{"CdRomAsSecondarySlave", {N, N, N, N, C}, 0x00, 4, cProbeOk},
        StatusCase{"Busy", {N, Kind::Busy, N, N, N}, 0xFF, 1, cProbeBusyTimeout},
        StatusCase{"NoData", {N, Kind::NoData, N, N, N}, 0xFF, 1, cProbeNoData},
        StatusCase{"Error", {N, Kind::Error, N, N, N}, 0xFF, 1, cProbeDeviceError}),
    [](const auto& info) { return std::string(info.param.name); });

// The exact register sequence for a ready disk at the primary master.
TEST(ProbeSequence, DiskRegisterOrder) {
    platform::MachineConfig config = EmptyDetectConfig();
    config.devices[1] = Device(Kind::Disk);
    StartCalibrated(config);
    // Tracing starts after StartCalibrated, which resets the machine, so the log begins with the
    // first port access of the probe.
    StartTracing();
    int16_t status = -1;
    ProbeDevice(1, status);
    ASSERT_EQ(status, cProbeOk);
    // Clock events are filtered out, so an index into this list counts port accesses alone.
    const auto events = PortEvents();
    struct Step { TraceEvent::Kind kind; uint16_t port; uint16_t value; };
    using K = TraceEvent::Kind;
    // In the status values bit 7 is busy and bit 3 is DRQ: 50h is ready without data, 58h is ready
    // with data. The pattern step reads 01h, writes its complement FEh and must read FEh back.
    const Step expected[] = {
        {K::In, 0x1F6, 0xA0},  {K::Out, 0x1F6, 0xA0},  // master: bit 4 cleared
        {K::In, 0x1F2, 0x01},  {K::Out, 0x1F2, 0xFE},  // pattern: complement of the count
        {K::In, 0x1F2, 0xFE},  {K::Out, 0x1F2, 0x01},  // read back, then restored
        {K::In, 0x3F6, 0x50},                          // not busy at the first try
        {K::Out, 0x1F7, 0xEC},
        {K::In, 0x1F5, 0x00},  {K::In, 0x1F4, 0x00},   // no packet signature
        {K::In, 0x3F6, 0x58},                          // DRQ at the first try
        {K::In, 0x3F6, 0x58},                          // the ERR test
    };
    // Twelve steps, 256 data words and the final select write make 269 events. This is an ASSERT
    // because the loops below index into the list without checking its size.
    ASSERT_EQ(events.size(), std::size(expected) + 256 + 1);
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(events[i].kind, expected[i].kind) << "event " << i;
        EXPECT_EQ(events[i].port, expected[i].port) << "event " << i;
        EXPECT_EQ(events[i].value, expected[i].value) << "event " << i;
    }
    const auto words = platform::ProfileWords(Kind::Disk);
    for (int k = 0; k < 256; ++k) {
        const auto& e = events[std::size(expected) + static_cast<size_t>(k)];
        EXPECT_EQ(e.kind, K::InWord);
        EXPECT_EQ(e.port, 0x1F0);
        // sIdentify holds signed words. Without the cast a word of 8000h or more would compare as
        // a negative number and differ from the unsigned profile word.
        EXPECT_EQ(static_cast<uint16_t>(Detection().sIdentify[1][k]), words[static_cast<size_t>(k)]) << k;
    }
    EXPECT_EQ(events.back().kind, K::Out);
    EXPECT_EQ(events.back().port, 0x1F6);
    EXPECT_EQ(events.back().value, 0xA0) << "the saved select value comes back";
}

// Which commands reach the device after IDENTIFY DEVICE, for signatures
// written into a disk's cylinder registers beforehand.
struct SignatureCase {
    uint8_t high, low;
    // Whether A1h is expected to follow ECh.
    bool packetCommand;
    int16_t status;
};

class ProbeSignature : public ::testing::TestWithParam<SignatureCase> {};

// Position 3 is the secondary master, so its registers are at 170h to 177h and its status is read
// at 376h.
TEST_P(ProbeSignature, OnlyEbh14hCountsAsPacket) {
    const SignatureCase& c = GetParam();
    platform::MachineConfig config = EmptyDetectConfig();
    config.devices[3] = Device(Kind::Disk);
    StartCalibrated(config);
    // The disk keeps these bytes through IDENTIFY DEVICE, so the probe finds them where a packet
    // device would leave its signature. They are written before tracing starts and therefore stay
    // out of the log.
    platform::OutByte(0x175, c.high);
    platform::OutByte(0x174, c.low);
    StartTracing();
    int16_t status = -1;
    ProbeDevice(3, status);
    std::vector<uint16_t> commands;
    int busyReads = 0;
    for (const auto& e : PortEvents()) {
        if (e.kind == TraceEvent::Kind::Out && e.port == 0x177) commands.push_back(e.value);
        if (e.kind == TraceEvent::Kind::In && e.port == 0x376) ++busyReads;
    }
    const std::vector<uint16_t> expected =
        c.packetCommand ? std::vector<uint16_t>{0xEC, 0xA1} : std::vector<uint16_t>{0xEC};
    EXPECT_EQ(commands, expected);
    EXPECT_EQ(status, c.status);
    // A disk refuses IDENTIFY PACKET DEVICE, so the data wait runs out.
    if (c.packetCommand) {
        // One busy try before ECh, one before A1h and five tries for data make seven reads.
        EXPECT_EQ(busyReads, 1 + 1 + 5);
    }
}

// The first row is the signature itself. The others miss it by one in the low byte, by a zero low
// byte, by one in the high byte, and by having the two bytes swapped.
INSTANTIATE_TEST_SUITE_P(Signatures, ProbeSignature,
                         ::testing::Values(SignatureCase{0xEB, 0x14, true, cProbeNoData},
                                           SignatureCase{0xEB, 0x15, false, cProbeOk},
                                           SignatureCase{0xEB, 0x00, false, cProbeOk},
                                           SignatureCase{0xEA, 0x14, false, cProbeOk},
                                           SignatureCase{0x14, 0xEB, false, cProbeOk}));

TEST(ProbeSequence, CdRomGetsSecondBusyWaitAndPacketCommand) {
    platform::MachineConfig config = EmptyDetectConfig();
    config.devices[4] = Device(Kind::CdRom);
    StartCalibrated(config);
    StartTracing();
    int16_t status = -1;
    ProbeDevice(4, status);
    ASSERT_EQ(status, cProbeOk);
    // Reads are dropped and writes to all ports are kept, so an extra write anywhere, such as to
    // device control, makes the comparison fail.
    std::vector<std::pair<uint16_t, uint16_t>> writes;
    for (const auto& e : PortEvents())
        if (e.kind == TraceEvent::Kind::Out) writes.emplace_back(e.port, e.value);
    // Without a master the drive/head read floats (FFh); that byte, slave bit
    // and all, is written and restored.
    const std::vector<std::pair<uint16_t, uint16_t>> expected = {
        {0x176, 0xFF}, {0x172, 0xFE}, {0x172, 0x01}, {0x177, 0xEC}, {0x177, 0xA1}, {0x176, 0xFF}};
    EXPECT_EQ(writes, expected);
    EXPECT_EQ(static_cast<uint16_t>(Detection().sIdentify[4][0]), platform::ProfileWords(Kind::CdRom)[0]);
}

// A busy device uses up the tries of the first wait, and the probe returns before sending a
// command and without writing the saved select value back.
TEST(ProbeSequence, BusyDeviceGetsNoCommandAndKeepsSelection) {
    platform::MachineConfig config = EmptyDetectConfig();
    config.devices[2] = Device(Kind::Busy);
    StartCalibrated(config);
    StartTracing();
    int16_t status = -1;
    ProbeDevice(2, status);
    EXPECT_EQ(status, cProbeBusyTimeout);
    int statusReads = 0;
    for (const auto& e : PortEvents()) {
        EXPECT_FALSE(e.kind == TraceEvent::Kind::Out && e.port == 0x1F7) << "a command was sent";
        // Port 3F6h gives the status when read but is device control when written, so the
        // direction has to be checked as well as the port.
        EXPECT_FALSE(e.kind == TraceEvent::Kind::Out && e.port == 0x3F6) << "device control written";
        if (e.kind == TraceEvent::Kind::In && e.port == 0x3F6) ++statusReads;
    }
    EXPECT_EQ(statusReads, 10);
    // Bit 4 of the drive/head register selects the slave. This read is itself traced, but the log
    // has already been counted.
    EXPECT_EQ(platform::InByte(0x1F6) & 0x10, 0x10) << "the slave stays selected";
}

TEST(ProbeSequence, ErrorDeviceStoresNoWords) {
    platform::MachineConfig config = EmptyDetectConfig();
    config.devices[1] = Device(Kind::Error);
    StartCalibrated(config);
    StartTracing();
    int16_t status = -1;
    ProbeDevice(1, status);
    EXPECT_EQ(status, cProbeDeviceError);
    for (const auto& e : PortEvents()) EXPECT_NE(e.kind, TraceEvent::Kind::InWord);
    // The words are zero after the reset in StartCalibrated, so any other value would have come
    // from this probe.
    for (int k = 0; k < 256; ++k) EXPECT_EQ(Detection().sIdentify[1][k], 0);
}

}  // namespace

namespace {

// A device that answers IDENTIFY DEVICE with the packet signature and then
// stays busy: the probe's second busy wait runs out.
struct BusyAfterSignature : platform::PortDevice {
    // Indexed by port minus 1F0h: element 2 is the count the pattern test reads first, elements 4
    // and 5 receive the signature, and element 6 is drive/head.
    uint8_t reg[8] = {0, 0, 0x01, 0, 0, 0, 0xA0, 0};
    bool busy = false;
    uint8_t In(uint16_t port) override {
        // D0h has the busy bit set, 50h has it clear.
        if (port == 0x3F6) return busy ? 0xD0 : 0x50;
        return reg[port - 0x1F0];
    }
    void Out(uint16_t port, uint8_t value) override {
        // Port 3F6h lies outside the register block and would index far past the end of reg.
        if (port == 0x3F6) return;
        if (port == 0x1F7 && value == 0xEC) {
            reg[4] = 0x14;
            reg[5] = 0xEB;
            busy = true;
        }
        // Written values must stay readable, since the pattern test writes FEh to the count
        // register and expects it back.
        reg[port - 0x1F0] = value;
    }
};

TEST(ProbeSequence, BusyAfterPacketSignatureGetsNoPacketCommand) {
    StartCalibrated(EmptyDetectConfig());
    // Static because the machine's port list keeps a pointer to it after the test body has ended.
    // The assignment below clears the busy flag and signature left by a previous run in the same
    // process.
    static BusyAfterSignature device;
    device = BusyAfterSignature{};
    auto& ports = platform::CurrentMachine().ports;   // ahead of the emulated channel
    ports.insert(ports.begin(), {{0x1F0, 0x1F7, &device}, {0x3F6, 0x3F6, &device}});
    // A marker in the first word: a probe that gives up in the second busy wait must leave it as
    // it is.
    Detection().sIdentify[1][0] = 0x0BAD;
    StartTracing();
    int16_t status = -1;
    ProbeDevice(1, status);
    EXPECT_EQ(status, cProbeBusyTimeout);
    std::vector<uint16_t> commands;
    int statusReads = 0;
    for (const auto& e : PortEvents()) {
        if (e.kind == TraceEvent::Kind::Out && e.port == 0x1F7) commands.push_back(e.value);
        if (e.kind == TraceEvent::Kind::In && e.port == 0x3F6) ++statusReads;
    }
    EXPECT_EQ(commands, std::vector<uint16_t>{0xEC});
    EXPECT_EQ(statusReads, 1 + 10) << "one try before the first command, ten before the second";
    EXPECT_EQ(Detection().sIdentify[1][0], 0x0BAD);
}

}  // namespace
