// The identify report: the full reports of the built-in profiles, and the
// conditions and number forms of lines 0 to 30 as a table over word values.
#include <gtest/gtest.h>

#include <algorithm>

#include "inp16/inp16.h"
#include "platform/ata.h"
#include "tarvinox/program.h"
#include "tarvinox/detect.h"
#include "tarvinox/report.h"
#include "tests/support/fixture.h"

namespace {

using platform::DeviceConfig;
using Words = std::array<uint16_t, 256>;
using Lines = std::vector<std::string>;

// Turns 256 identify words into report lines and compares them with expected text. Report puts the
// words into the shared detection state at one position, has BuildIdentifyReport fill a list from
// them and copies that list into a vector. The profile tests pin whole reports, while the table
// test changes a few words of a profile and looks for lines that must or must not follow. The last
// tests run PrintReport as a program and check its output and exit status, so there the machine
// must be set up before the run.
Lines Report(const Words& words, int16_t position = 2) {
    // The reset comes before the words are stored, so that the report is built from these words
    // and not from what an earlier test left in the shared state.
    tarvinox::ResetEverything(platform::MachineConfig{});
    for (int k = 0; k < 256; ++k)
        tarvinox::Detection().sIdentify[position][k] = static_cast<int16_t>(words[static_cast<size_t>(k)]);
    general::TextList list;
    tarvinox::BuildIdentifyReport(list, position);
    // The list counts from 1 and UBound is its last valid index, so the loop below includes it. An
    // empty list with UBound 0 would give no lines.
    EXPECT_EQ(list.LBound(), 1);
    Lines lines;
    for (int32_t i = 1; i <= list.UBound(); ++i) lines.push_back(list(i));
    return lines;
}

// The text must not be longer than the width: the subtraction is unsigned and would wrap to a huge
// count. The 30 characters of the disk's model name get 10 blanks to reach 40.
std::string Padded(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }

TEST(IdentifyReport, DiskProfile) {
    // The calculated lines follow from others: 39,102,336 sectors * 512 = 20,020,396,032 bytes,
    // and 39,102,336 / (16 * 63) = 38,792 cylinders. The current capacity is 16,383 * 16 * 63 =
    // 16,514,064. The firmware text keeps its trailing blanks.
    const Lines expected = {
        "Device Protocol : ATA",
        "Device Uses Removable Media : No",
        "Default Logical Cylinders : 16,383",
        "Default Logical Heads : 16",
        "Default Logical Sectors Per Track : 63",
        "Serial Number : TVX20D0417A3",
        "Firmware Revision : 2.14A   ",
        "Model Number : " + Padded("Tarvinox Virtual Disk TVD-2040", 40),
        "Maximum Sectors Per Block For Read/Write Multiple : 16",
        "IORDY Flow Control Support : Yes",
        "LBA Support : Yes",
        "DMA Support : Yes",
        "Current Logical Cylinders : 16,383",
        "Current Logical Heads : 16",
        "Current Logical Sectors Per Track : 63",
        "Current Capacity In Sectors : 16,514,064",
        "Current Sectors Per Block For Read/Write Multiple : 16",
        "Total Sectors Addressable In LBA Mode : 39,102,336",
        "Total Bytes In LBA Mode (calculated) : 20,020,396,032",
        "Cylinders In LBA Mode (calculated) : 38,792",
        "Multiword DMA Transfer Modes Supported : 0, 1, 2",
        "Current Multiword DMA Transfer Mode : 2",
        "Flow Control PIO Modes Supported : 3, 4",
        "Minimum PIO Cycle Time Without Flow Control (ns) : 240",
        "Minimum PIO Cycle Time With Flow Control (ns) : 120",
        "Device claims compliance with : ATA/ATAPI-5",
        "Maximum Ultra DMA mode supported : 5",
        "Current Ultra DMA mode : 5",
        "Device sampled CBLID- above Vih",
    };
    // Comparing the whole list also fixes the order of the lines and catches an extra one, which
    // the table test would not notice.
    EXPECT_EQ(Report(platform::ProfileWords(DeviceConfig::Kind::Disk)), expected);
}

TEST(IdentifyReport, CdRomProfile) {
    // Compared with the disk, the type line is added after the media line, and the geometry,
    // capacity, block and cable lines are gone.
    const Lines expected = {
        "Device Protocol : ATAPI",
        "Device Uses Removable Media : Yes",
        "ATAPI Device Type : CD-ROM",
        "Serial Number : TVC52X0010927 ",
        "Firmware Revision : 1.06    ",
        "Model Number : " + Padded("Tarvinox Virtual CD-ROM TVC-52X", 40),
        "IORDY Flow Control Support : Yes",
        "LBA Support : Yes",
        "DMA Support : Yes",
        "Multiword DMA Transfer Modes Supported : 0, 1, 2",
        "Current Multiword DMA Transfer Mode : 2",
        "Flow Control PIO Modes Supported : 3, 4",
        "Minimum PIO Cycle Time Without Flow Control (ns) : 227",
        "Minimum PIO Cycle Time With Flow Control (ns) : 120",
        "Device claims compliance with : ATA/ATAPI-4",
        "Maximum Ultra DMA mode supported : 2",
        "Current Ultra DMA mode : 2",
    };
    EXPECT_EQ(Report(platform::ProfileWords(DeviceConfig::Kind::CdRom)), expected);
}

TEST(IdentifyReport, IncompleteResponseIsTheOnlyLine) {
    // The three values share bit 2, which marks the response as incomplete. It wins over the
    // packet bit in 0x8584 and over the set bits of 0xFFFF.
    for (uint16_t word0 : {0x0004, 0x8584, 0xFFFF}) {
        // The other words stay those of a complete disk, so word 0 alone must be what suppresses
        // the rest of the report.
        Words w = platform::ProfileWords(DeviceConfig::Kind::Disk);
        w[0] = word0;
        EXPECT_EQ(Report(w), Lines{"Identify Device response incomplete - rescan the device"}) << word0;
    }
}

// A packet device: the geometry, capacity and block lines never appear,
// whatever the words hold, and the type line follows the media line.
TEST(IdentifyReport, PacketDeviceSkipsAtaOnlyLines) {
    Words w;
    // With all bits set, the words carry plenty of data that could tempt the report into printing
    // ATA lines. Only word 0 is then replaced: bit 15 marks a packet device, bit 2 is clear, and a
    // type field of 0 stands for Direct-Access.
    w.fill(0xFFFF);
    w[0] = 0x8000;
    const Lines lines = Report(w);
    // The size is asserted first because lines[2] is read next.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "ATAPI Device Type : Direct-Access");
    for (const char* prefix : {"Default Logical", "Maximum Sectors Per Block", "Current Logical", "Current Capacity",
                               "Current Sectors Per Block", "Total Sectors", "Total Bytes", "Cylinders In LBA"})
        for (const std::string& line : lines) EXPECT_NE(line.rfind(prefix, 0), 0u) << line;
}

// One case: words changed from a base, lines that must be there (exactly),
// and line beginnings that must not.
struct LineCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    DeviceConfig::Kind base;
    // Pairs of word index and new value, put over the base profile. For example {63, 0x0203}
    // offers modes 0 and 1 in the low byte and selects mode 1 in the high byte.
    std::vector<std::pair<int, uint16_t>> words;
    // Compared over the full length, blanks included. That separates (ns) : 240 from (ns) :-1,
    // where the minus sign takes the place of the blank before the number.
    Lines present;
    // Prefixes rather than whole lines, so a line is caught whatever value it shows.
    Lines absent;
};

class ReportLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReportLines, Table) {
    const LineCase& c = GetParam();
    // A copy of the profile, so the changes of one case do not reach the next.
    Words w = platform::ProfileWords(c.base);
    // Words not listed keep their profile values, and the conditions in them keep holding. A case
    // that needs such a condition to fail must list that word too, as the cases with word 53 do.
    for (auto [index, value] : c.words) w[static_cast<size_t>(index)] = value;
    const Lines lines = Report(w);
    for (const std::string& line : c.present)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << "missing: '" << line << "'";
    for (const std::string& prefix : c.absent)
        for (const std::string& line : lines) EXPECT_NE(line.rfind(prefix, 0), 0u) << "unexpected: '" << line << "'";
}

constexpr auto Disk = DeviceConfig::Kind::Disk;
// Needed for cases on lines that a disk does not print, such as the ATAPI type, and for showing
// that the Ultra DMA lines work for packet devices too.
constexpr auto CdRom = DeviceConfig::Kind::CdRom;

// Some values worked out: words 60 and 61 are the low and high half of the sector count, so 0x0000
// and 0x8000 give 2,147,483,648. With 16 sectors and 32 heads, 39,102,336 / 512 = 76,371.75 is cut
// to 76,371; a zero in either factor drops the cylinder line. In word 80 the highest set bit from
// 2 to 14 names the standard: 0x007E gives 6 and 0x000C gives 3, but 0 and 0xFFFF give no line. In
// word 88, 0x203F has bit 5 on top in both halves, so maximum and current mode are 5.
INSTANTIATE_TEST_SUITE_P(
    Words, ReportLines,
    ::testing::Values(
        // lines 1-3
        LineCase{"Removable", Disk, {{0, 0x0080}}, {"Device Uses Removable Media : Yes", "Device Protocol : ATA"}, {"ATAPI"}},
        LineCase{"TypeSequential", CdRom, {{0, 0x8180}}, {"ATAPI Device Type : Sequential-Access"}, {}},
        LineCase{"TypeCdRom", CdRom, {{0, 0x8500}}, {"ATAPI Device Type : CD-ROM", "Device Uses Removable Media : No"}, {}},
        LineCase{"TypeOther", CdRom, {{0, 0x8200}}, {"ATAPI Device Type : ?"}, {}},
        LineCase{"TypeAllBits", CdRom, {{0, 0x9F00}}, {"ATAPI Device Type : ?"}, {}},
        // a CompactFlash card's word 0 has bit 15 set, yet the card is an ATA device
        LineCase{"CompactFlash", Disk, {{0, 0x848A}},
                 {"Device Protocol : ATA", "Device Uses Removable Media : Yes", "Default Logical Cylinders : 16,383",
                  "Total Sectors Addressable In LBA Mode : 39,102,336"},
                 {"ATAPI"}},
        LineCase{"NearCompactFlash", Disk, {{0, 0x848B}}, {"Device Protocol : ATAPI", "ATAPI Device Type : ?"},
                 {"Default Logical", "Total Sectors"}},
        // word 0 bit 14 does not make a packet device for the report
        LineCase{"Bit14Only", Disk, {{0, 0x4000}}, {"Device Protocol : ATA"}, {"ATAPI Device Type"}},
        // lines 4-6 and 10: grouped signed words, low byte of word 47
        LineCase{"GroupedSigned", Disk, {{1, 0xFFFF}, {3, 0x8000}, {6, 1000}, {47, 0x80FF}},
                 {"Default Logical Cylinders : -1", "Default Logical Heads : -32,768",
                  "Default Logical Sectors Per Track : 1,000",
                  "Maximum Sectors Per Block For Read/Write Multiple : 255"},
                 {}},
        // lines 7-9
        LineCase{"EmptySerial", Disk, {{10, 0}}, {"Serial Number : "}, {}},
        // lines 11-13
        LineCase{"NoIordyLbaDma", Disk, {{49, 0x0000}},
                 {"IORDY Flow Control Support : ?", "LBA Support : No", "DMA Support : No"},
                 {"Total Sectors", "Total Bytes", "Cylinders In LBA", "Multiword DMA", "Current Multiword"}},
        // lines 14-17
        LineCase{"CurrentGeometryInvalid", Disk, {{53, 0x0006}}, {}, {"Current Logical", "Current Capacity"}},
        LineCase{"CurrentCapacityUnsigned", Disk, {{57, 0xFFFF}, {58, 0x7FFF}},
                 {"Current Capacity In Sectors : 2,147,483,647"}, {}},
        LineCase{"CurrentCapacityHighBit", Disk, {{57, 0xFFFF}, {58, 0xFFFF}},
                 {"Current Capacity In Sectors : 4,294,967,295"}, {}},
        // line 18
        LineCase{"MultipleNotSet", Disk, {{59, 0x0010}}, {}, {"Current Sectors Per Block"}},
        LineCase{"MultipleSet", Disk, {{59, 0x01FF}}, {"Current Sectors Per Block For Read/Write Multiple : 255"}, {}},
        // lines 19-21
        LineCase{"LbaThirtyTwoHeads", Disk, {{55, 16}, {56, 32}},
                 {"Total Sectors Addressable In LBA Mode : 39,102,336", "Cylinders In LBA Mode (calculated) : 76,371"},
                 {}},
        LineCase{"LbaNoHeads", Disk, {{55, 0}},
                 {"Total Sectors Addressable In LBA Mode : 39,102,336",
                  "Total Bytes In LBA Mode (calculated) : 20,020,396,032"},
                 {"Cylinders In LBA"}},
        LineCase{"LbaNoSectors", Disk, {{56, 0}}, {"Total Bytes In LBA Mode (calculated) : 20,020,396,032"},
                 {"Cylinders In LBA"}},
        LineCase{"LbaLargest28Bit", Disk, {{60, 0xFFFF}, {61, 0x0FFF}},
                 {"Total Sectors Addressable In LBA Mode : 268,435,455",
                  "Total Bytes In LBA Mode (calculated) : 137,438,952,960",
                  "Cylinders In LBA Mode (calculated) : 266,305"},
                 {}},
        LineCase{"LbaHighBit", Disk, {{60, 0x0000}, {61, 0x8000}},
                 {"Total Sectors Addressable In LBA Mode : 2,147,483,648",
                  "Total Bytes In LBA Mode (calculated) : 1,099,511,627,776",
                  "Cylinders In LBA Mode (calculated) : 2,130,440"},
                 {}},
        LineCase{"LbaZero", Disk, {{60, 0}, {61, 0}},
                 {"Total Sectors Addressable In LBA Mode : 0", "Total Bytes In LBA Mode (calculated) : 0",
                  "Cylinders In LBA Mode (calculated) : 0"},
                 {}},
        // lines 22-23
        LineCase{"NoMultiwordModes", Disk, {{63, 0x0000}}, {"Multiword DMA Transfer Modes Supported :"},
                 {"Current Multiword"}},
        LineCase{"MultiwordModeOneSelected", Disk, {{63, 0x0203}},
                 {"Multiword DMA Transfer Modes Supported : 0, 1", "Current Multiword DMA Transfer Mode : 1"}, {}},
        LineCase{"MultiwordFirstSelectedBit", Disk, {{63, 0x0700}},
                 {"Multiword DMA Transfer Modes Supported :", "Current Multiword DMA Transfer Mode : 0"}, {}},
        LineCase{"MultiwordHighBitsIgnored", Disk, {{63, 0xF8F8}}, {"Multiword DMA Transfer Modes Supported :"},
                 {"Current Multiword"}},
        // lines 24-26
        LineCase{"PioNoFlowControlTime", Disk, {{64, 0x0003}, {67, 0}, {68, 120}},
                 {"Flow Control PIO Modes Supported : 3, 4",
                  "Minimum PIO Cycle Time Without Flow Control (ns) : NA",
                  "Minimum PIO Cycle Time With Flow Control (ns) : 120"},
                 {}},
        LineCase{"PioAllBits", Disk, {{64, 0xFFFF}, {68, 0}},
                 {"Flow Control PIO Modes Supported : 3, 4, 5, 6, 7, 8, 9, 10",
                  "Minimum PIO Cycle Time With Flow Control (ns) : NA"},
                 {}},
        LineCase{"PioNoModes", Disk, {{64, 0x0000}}, {"Minimum PIO Cycle Time Without Flow Control (ns) : 240"},
                 {"Flow Control PIO"}},
        LineCase{"PioWordsInvalid", Disk, {{53, 0x0005}}, {}, {"Flow Control PIO", "Minimum PIO"}},
        LineCase{"PioNegativeTime", Disk, {{67, 0xFFFF}}, {"Minimum PIO Cycle Time Without Flow Control (ns) :-1"}, {}},
        // line 27
        LineCase{"AtaAtapi6", Disk, {{80, 0x007E}}, {"Device claims compliance with : ATA/ATAPI-6"}, {}},
        LineCase{"Ata3", Disk, {{80, 0x000C}}, {"Device claims compliance with : ATA-3"}, {}},
        LineCase{"Ata2", Disk, {{80, 0x0004}}, {"Device claims compliance with : ATA-2"}, {}},
        LineCase{"AtaAtapi14", Disk, {{80, 0x7FFC}}, {"Device claims compliance with : ATA/ATAPI-14"}, {}},
        LineCase{"VersionBitsOutside", Disk, {{80, 0x8003}}, {}, {"Device claims"}},
        LineCase{"VersionAllOnes", Disk, {{80, 0xFFFF}}, {}, {"Device claims"}},
        LineCase{"VersionZero", Disk, {{80, 0x0000}}, {}, {"Device claims"}},
        // lines 28-30
        LineCase{"UltraFiveBelow", Disk, {{88, 0x203F}, {93, 0x4000}},
                 {"Maximum Ultra DMA mode supported : 5", "Current Ultra DMA mode : 5", "Device sampled CBLID- below Vih"},
                 {}},
        LineCase{"UltraTwoNoCable", Disk, {{88, 0x0407}},
                 {"Maximum Ultra DMA mode supported : 2", "Current Ultra DMA mode : 2"}, {"Device sampled"}},
        LineCase{"UltraThreeNoneSelected", Disk, {{88, 0x0008}, {93, 0x2000}},
                 {"Maximum Ultra DMA mode supported : 3", "Device sampled CBLID- above Vih"}, {"Current Ultra DMA"}},
        LineCase{"UltraSelectedWithoutModes", Disk, {{88, 0x8000}}, {"Current Ultra DMA mode : 7"},
                 {"Maximum Ultra DMA", "Device sampled"}},
        LineCase{"UltraWordInvalid", Disk, {{53, 0x0003}}, {}, {"Maximum Ultra DMA", "Current Ultra DMA", "Device sampled"}},
        LineCase{"PacketUltraSix", CdRom, {{88, 0x4040}, {93, 0x2000}},
                 {"Maximum Ultra DMA mode supported : 6", "Current Ultra DMA mode : 6", "Device sampled CBLID- above Vih"},
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IdentifyReport, LongestLineIsFiftyEightCharacters) {
    Words w = platform::ProfileWords(DeviceConfig::Kind::Disk);
    // Eight mode bits list the modes 3 to 10. The text up to the list has 35 characters and the
    // list itself 23, which makes the 58.
    w[64] = 0x00FF;
    size_t longest = 0;
    for (const std::string& line : Report(w)) longest = std::max(longest, line.size());
    EXPECT_EQ(longest, 58u);
    // Within the standards' ranges no line exceeds 55 characters.
    longest = 0;
    for (const std::string& line : Report(platform::ProfileWords(DeviceConfig::Kind::Disk)))
        longest = std::max(longest, line.size());
    // The longest line of the plain profile is the model number: 15 characters of label and the 40
    // of the padded name.
    EXPECT_LE(longest, 55u);
}

TEST(DeviceInfoTitle, PerPosition) {
    // The positions run from 1 to 4, master before slave and primary before secondary. The title
    // ends in a blank, which the printed report further down no longer has.
    EXPECT_EQ(tarvinox::DeviceInfoTitle(1), "Tarvinox - Primary Master ");
    EXPECT_EQ(tarvinox::DeviceInfoTitle(2), "Tarvinox - Primary Slave ");
    EXPECT_EQ(tarvinox::DeviceInfoTitle(3), "Tarvinox - Secondary Master ");
    EXPECT_EQ(tarvinox::DeviceInfoTitle(4), "Tarvinox - Secondary Slave ");
}

}  // namespace

namespace {

// --report when the word-input routine is damaged: what the screen said goes
// to standard error, nothing to standard output, and the status is kept.
TEST(PrintReport, BadChecksumIsShownOnStandardError) {
    platform::MachineConfig config;
    config.clock = platform::ClockMode::Machine;
    config.speed = 50;
    // The devices are indexed by position from 1. With a disk present there would be something to
    // report, so empty standard output comes from the failed check and not from a lack of drives.
    config.devices[1].kind = platform::DeviceConfig::Kind::Disk;
    tarvinox::ResetEverything(config);
    // The byte is changed after the reset, which sets the program up anew, and before the run,
    // whose checksum test has to find it. One altered byte is enough.
    inp16::Inp16().storedRoutine[8] = 0xEC;
    testing::internal::CaptureStdout();
    // Both streams are captured, because the test must show where the text went as well as what it
    // says.
    testing::internal::CaptureStderr();
    const int status = platform::RunProgram(nullptr, tarvinox::PrintReport);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, platform::cExitBadChecksum);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "Bad checksum.\n");
}

TEST(PrintReport, SummaryThenReportsOfPresentPositions) {
    platform::MachineConfig config;
    config.clock = platform::ClockMode::Machine;
    config.speed = 50;
    // Starts with all words zero, so only the two set below carry anything. The zero bytes in the
    // rest of the model name come out as blanks.
    Words w{};
    w[0] = 0x0004;   // incomplete: a one-line report
    w[27] = 0x8141;  // code page 437 0x81 is u with diaeresis
    config.devices[4].kind = platform::DeviceConfig::Kind::Dump;
    config.devices[4].words = w;
    // The config must be complete here, since the machine is built from it; the dump's words are
    // what the drive at position 4 then answers with.
    tarvinox::ResetEverything(config);
    testing::internal::CaptureStdout();
    const int status = platform::RunProgram(nullptr, tarvinox::PrintReport);
    const std::string out = testing::internal::GetCapturedStdout();
    // An incomplete response is a finding for the report and no failure of the program, so the
    // status stays the normal one.
    EXPECT_EQ(status, platform::cExitNormal);
    // Word 27 opens the 40-character model name and holds its first character in the high byte:
    // 81h, then 41h for A, followed by 38 blanks. The A stands in a literal of its own because the
    // compiler would otherwise read it as another hex digit of \xBC. Absent drives get a summary
    // line but no report.
    EXPECT_EQ(out,
              "Primary Master  : Device not detected\n"
              "Primary Slave   : Device not detected\n"
              "Secondary Master: Device not detected\n"
              "Secondary Slave : \xC3\xBC" "A" + std::string(38, ' ') + "\n"
              "\n"
              "Tarvinox - Secondary Slave\n"
              "Identify Device response incomplete - rescan the device\n");
}

}  // namespace
