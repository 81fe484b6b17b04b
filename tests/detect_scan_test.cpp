// The scan of the four positions: order, pauses, summary lines, presence
// flags, the list bounds, and the identify text extractors.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/detect_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::DeviceConfig;
using platform::TraceEvent;
using Kind = DeviceConfig::Kind;
using namespace testing_support;
using namespace tarvinox;

// Probes start with the one read of the drive/head register; the write that
// follows selects master or slave.
TEST(ScanDevices, OrderAndPausesFromThePortLog) {
    platform::MachineConfig config = EmptyDetectConfig();
    config.devices[1] = Device(Kind::Disk);
    config.devices[3] = Device(Kind::CdRom);
    StartCalibrated(config);
    StartTracing();
    general::TextList list(1, 4);
    ScanDevices(list);
    const auto events = PortEvents();

    std::vector<std::pair<uint16_t, bool>> probes;   // drive/head port, slave selected
    std::vector<size_t> starts;
    for (size_t i = 0; i + 1 < events.size(); ++i) {
        const auto& e = events[i];
        if (e.kind == TraceEvent::Kind::In && (e.port == 0x1F6 || e.port == 0x176)) {
            starts.push_back(i);
            const auto& select = events[i + 1];
            ASSERT_EQ(select.kind, TraceEvent::Kind::Out);
            ASSERT_EQ(select.port, e.port);
            probes.emplace_back(e.port, (select.value & 0x10) != 0);
        }
    }
    const std::vector<std::pair<uint16_t, bool>> order = {
        {0x1F6, true}, {0x1F6, false}, {0x176, true}, {0x176, false}};
    ASSERT_EQ(probes, order);

    // Between two probes: one pause of 500 ms. Within a probe: 10 ms waits.
    // Machine time follows processor time here, so the bounds only tell the
    // two kinds of wait apart.
    for (size_t p = 1; p < starts.size(); ++p) {
        const double pause = events[starts[p]].machineSeconds - events[starts[p] - 1].machineSeconds;
        EXPECT_GT(pause, 0.25) << "before probe " << p + 1;
        EXPECT_LT(pause, 1.0) << "before probe " << p + 1;
    }
    // The 10 ms waits of each probe: three up to the read-back, then the busy
    // tries, one after IDENTIFY DEVICE, one more busy try after a packet
    // signature, and the data tries. The missing slaves are answered for by
    // their masters (five data tries; the CD-ROM's registers show the packet
    // signature to its missing slave too).
    const int expectedWaits[] = {3 + 1 + 1 + 5, 3 + 1 + 1 + 1, 3 + 1 + 1 + 1 + 5, 3 + 1 + 1 + 1 + 1};
    starts.push_back(events.size());
    for (size_t p = 0; p + 1 < starts.size(); ++p) {
        int waits = 0;
        for (size_t i = starts[p] + 1; i < starts[p + 1]; ++i) {
            const double gap = events[i].machineSeconds - events[i - 1].machineSeconds;
            EXPECT_LT(gap, 0.1) << "event " << i;
            if (gap > 0.004) ++waits;
        }
        EXPECT_EQ(waits, expectedWaits[p]) << "probe " << p + 1;
    }
    // No wait after the last probe: the scan ends with its last port access.
    EXPECT_EQ(events.back().port, 0x176);
}

struct PartnerCase {
    const char* name;
    Kind master, slave;
    const char* masterText;
    const char* slaveText;
};

class PartnerRule : public ::testing::TestWithParam<PartnerCase> {};

TEST_P(PartnerRule, SummaryLines) {
    const PartnerCase& c = GetParam();
    platform::MachineConfig config = EmptyDetectConfig();
    config.devices[3] = Device(c.master);
    config.devices[4] = Device(c.slave);
    StartCalibrated(config);
    general::TextList list(1, 4);
    ScanDevices(list);
    EXPECT_EQ(list(1), "Primary Master  : Device not detected");
    EXPECT_EQ(list(2), "Primary Slave   : Device not detected");
    EXPECT_EQ(list(3), std::string("Secondary Master: ") + c.masterText);
    EXPECT_EQ(list(4), std::string("Secondary Slave : ") + c.slaveText);
    const bool masterOk = c.master == Kind::Disk || c.master == Kind::CdRom;
    const bool slaveOk = c.slave == Kind::Disk || c.slave == Kind::CdRom;
    EXPECT_EQ(Detection().sDevicePresent[3], masterOk ? -1 : 0);
    EXPECT_EQ(Detection().sDevicePresent[4], slaveOk ? -1 : 0);
    EXPECT_EQ(Detection().sDevicePresent[1], 0);
}

const char* const cDisk = "Tarvinox Virtual Disk TVD-2040          ";
const char* const cCdRom = "Tarvinox Virtual CD-ROM TVC-52X         ";

INSTANTIATE_TEST_SUITE_P(
    Pairs, PartnerRule,
    ::testing::Values(
        PartnerCase{"MasterOnly", Kind::Disk, Kind::None, cDisk, "Device not detected"},
        PartnerCase{"BothNoData", Kind::NoData, Kind::NoData, "* Unexpected error *", "* Unexpected error *"},
        PartnerCase{"NoDataMasterWithSlave", Kind::NoData, Kind::CdRom, "Device not detected", cCdRom},
        PartnerCase{"BusyMaster", Kind::Busy, Kind::None, "Timeout device busy", "* Unexpected error *"},
        PartnerCase{"ErrorMaster", Kind::Error, Kind::None, "* Unexpected error *", "* Unexpected error *"},
        PartnerCase{"ErrorSlave", Kind::Disk, Kind::Error, cDisk, "* Unexpected error *"},
        PartnerCase{"Empty", Kind::None, Kind::None, "Device not detected", "Device not detected"}),
    [](const auto& info) { return std::string(info.param.name); });

// A controller that reads 00h on an empty channel gives the same lines as a
// floating bus.
TEST(ScanDevices, EmptyChannelsReadingZero) {
    platform::MachineConfig config = EmptyDetectConfig();
    config.floatingBus = 0x00;
    config.devices[1] = Device(Kind::Disk);
    StartCalibrated(config);
    general::TextList list(1, 4);
    ScanDevices(list);
    EXPECT_EQ(list(1), std::string("Primary Master  : ") + "Tarvinox Virtual Disk TVD-2040          ");
    EXPECT_EQ(list(2), "Primary Slave   : Device not detected");
    EXPECT_EQ(list(3), "Secondary Master: Device not detected");
    EXPECT_EQ(list(4), "Secondary Slave : Device not detected");
}

TEST(ScanDevices, RewritesFlagsKeepsOtherElementsAndOldWords) {
    platform::MachineConfig config = EmptyDetectConfig();
    std::array<uint16_t, 256> words{};
    words[27] = 0;   // answers, but with no model text
    words[100] = 0xBEEF;
    config.devices[1] = DumpDevice(words);
    StartCalibrated(config);
    Detection().sDevicePresent[2] = -1;           // from an earlier scan
    Detection().sIdentify[2][5] = 321;            // words of an earlier scan
    general::TextList list(1, 6);
    list(5) = "five";
    list(6) = "six";
    ScanDevices(list);
    EXPECT_EQ(list(1), "Primary Master  : ") << "the label alone, ending in a blank";
    EXPECT_EQ(Detection().sDevicePresent[1], -1);
    EXPECT_EQ(Detection().sDevicePresent[2], 0);
    EXPECT_EQ(Detection().sIdentify[2][5], 321);
    EXPECT_EQ(static_cast<uint16_t>(Detection().sIdentify[1][100]), 0xBEEF);
    EXPECT_EQ(list(5), "five");
    EXPECT_EQ(list(6), "six");
}

struct BoundsCase {
    int32_t lower, upper;
};

class ScanBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ScanBounds, IllegalFunctionCallBeforeAnyProbe) {
    testing_support::TempCurrentDir dir;   // a directory of its own for the log check
    ASSERT_FALSE(dir.Path().empty());
    StartCalibrated(EmptyDetectConfig());
    platform::SetTextMode();
    StartTracing();
    static general::TextList list;
    list.Redim(GetParam().lower, GetParam().upper);
    std::string out;
    const int status = RunScript("", [] { ScanDevices(list); }, out);
    EXPECT_EQ(status, platform::cExitFatalError);
    EXPECT_NE(platform::SnapshotText().find("Illegal function call"), std::string::npos);
    EXPECT_TRUE(PortEvents().empty());
    EXPECT_EQ(platform::ProbeFile("errorlog.bas"), 53) << "no assertion log";
}

INSTANTIATE_TEST_SUITE_P(Bad, ScanBounds,
                         ::testing::Values(BoundsCase{0, 4}, BoundsCase{0, 0}, BoundsCase{2, 6},
                                           BoundsCase{1, 3}));

// ---------------------------------------------------------------- extractors

void SetWords(int16_t position, const std::array<uint16_t, 256>& w) {
    for (int k = 0; k < 256; ++k) Detection().sIdentify[position][k] = static_cast<int16_t>(w[static_cast<size_t>(k)]);
}

struct ExtractCase {
    const char* name;
    int first;                          // first word of the values
    std::vector<uint16_t> values;
    std::string model, serial, firmware;
};

class Extractors : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(Extractors, Texts) {
    const ExtractCase& c = GetParam();
    tarvinox::ResetEverything(platform::MachineConfig{});
    std::array<uint16_t, 256> w{};
    for (size_t i = 0; i < c.values.size(); ++i) w[static_cast<size_t>(c.first) + i] = c.values[i];
    SetWords(3, w);
    EXPECT_EQ(ModelText(3), c.model);
    EXPECT_EQ(SerialText(3), c.serial);
    EXPECT_EQ(FirmwareText(3), c.firmware);
}

std::vector<uint16_t> Blanks(size_t n) { return std::vector<uint16_t>(n, 0x2020); }

std::vector<uint16_t> Concat(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, Extractors,
    ::testing::Values(
        // Words 10..19: "  AB" then blanks; leading blanks go, trailing stay.
        ExtractCase{"SerialLeadingBlanks", 10, Concat({0x2020, 0x4142}, Blanks(8)), "", "AB" + std::string(16, ' '), ""},
        // First word 0: empty, whatever follows.
        ExtractCase{"SerialZeroFirstWord", 10, Concat({0x0000, 0x4142}, Blanks(8)), "", "", ""},
        // Firmware: 23..26, zero bytes and control codes are kept.
        ExtractCase{"FirmwareKeepsZeroAndControls", 23, {0x2031, 0x0007, 0x2E00, 0x2020},
                    "", "", std::string("1\0\x07.\0  ", 7)},
        // Model: 27..46, "  Disk" padded to 40 characters.
        ExtractCase{"ModelPadded", 27, Concat({0x2020, 0x4469, 0x736B}, Blanks(17)),
                    "Disk" + std::string(34, ' '), "", ""},
        // A first word of blanks is not 0: the field is read and comes out empty.
        ExtractCase{"AllBlanks", 23, Blanks(4), "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Extractors, ModelOfAllWordsAndAdjacentFieldsApart) {
    tarvinox::ResetEverything(platform::MachineConfig{});
    std::array<uint16_t, 256> w{};
    for (int k = 0; k < 256; ++k) w[static_cast<size_t>(k)] = static_cast<uint16_t>(0x4100 + k);   // 'A', k
    SetWords(1, w);
    std::string model;
    for (int k = 27; k <= 46; ++k) {
        model += 'A';
        model += static_cast<char>(k);
    }
    EXPECT_EQ(ModelText(1), model);
    EXPECT_EQ(ModelText(1).size(), 40u);
    EXPECT_EQ(SerialText(1).size(), 20u);
    EXPECT_EQ(FirmwareText(1), std::string("A\x17" "A\x18" "A\x19" "A\x1A"));
}

}  // namespace
