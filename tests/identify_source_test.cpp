// Device sources: profile names, dump files in both forms and their errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ata.h"

namespace {

using platform::DeviceConfig;
using Kind = DeviceConfig::Kind;

// The directory comes from __FILE__, so the fixtures are found from any working directory as long
// as the compiler was given an absolute path. Tests also reuse the returned string, because error
// messages must repeat the path exactly as it was passed in.
std::string Data(const std::string& name) {
    // The fixtures sit next to this file.
    return std::filesystem::path(__FILE__).parent_path().string() + "/data/" + name;
}

TEST(DeviceSource, ProfileNames) {
    const std::pair<const char*, Kind> names[] = {{"none", Kind::None},  {"disk", Kind::Disk},
                                                 {"cdrom", Kind::CdRom}, {"busy", Kind::Busy},
                                                 {"nodata", Kind::NoData}, {"error", Kind::Error}};
    for (auto [name, kind] : names) {
        DeviceConfig d;
        std::string error;
        // ASSERT rather than EXPECT: after a failed load the fields below would say nothing, so
        // the first bad name ends the loop.
        ASSERT_TRUE(platform::LoadDeviceSource(name, d, error)) << name << ": " << error;
        EXPECT_EQ(d.kind, kind) << name;
        EXPECT_EQ(d.packet, kind == Kind::CdRom) << name;
        // The origin keeps the source string as the caller gave it, here the bare profile name.
        EXPECT_EQ(d.origin, name);
    }
}

// Word 0 is 848Ah, whose top two bits are 10 just like those of a packet device. This one value
// must still count as ATA; PacketDeviceWords has the same case.
TEST(DeviceSource, RawDumpOfACompactFlashCardAnswersAsAta) {
    DeviceConfig d;
    std::string error;
    ASSERT_TRUE(platform::LoadDeviceSource(Data("cf_card.bin"), d, error)) << error;
    EXPECT_EQ(d.kind, Kind::Dump);
    EXPECT_FALSE(d.packet);
    EXPECT_EQ(d.words[0], 0x848A);
    EXPECT_EQ(d.words[1], 980);
    // The first character of a text word sits in the high byte. A raw dump is little-endian, so in
    // the file the 'a' comes before the 'T'.
    EXPECT_EQ(d.words[27], ('T' << 8) | 'a');
    // Checking the last word shows that the dump was read to its end; the high byte is masked off
    // and may hold anything.
    EXPECT_EQ(d.words[255] & 0xFF, 0xA5);
}

TEST(DeviceSource, HdparmTextOfAPacketDevice) {
    DeviceConfig d;
    std::string error;
    ASSERT_TRUE(platform::LoadDeviceSource(Data("atapi_removable.txt"), d, error)) << error;
    EXPECT_EQ(d.kind, Kind::Dump);
    EXPECT_TRUE(d.packet);
    EXPECT_EQ(d.words[0], 0x80A0);
    // The text form holds hexadecimal words, so decimal 600 stands in the dump as 0258.
    EXPECT_EQ(d.words[67], 600);
}

struct BadFile {
    const char* file;   // under tests/data, or an absolute path
    // Only the part after "--device: <path>: "; the test puts the prefix in front.
    std::string fault;
};

class BadDumpFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadDumpFile, MessageNamesFileAndFault) {
    const BadFile& c = GetParam();
    // A leading slash marks a path to use as it stands, which lets the cases name a missing file
    // and a directory without any fixture.
    const std::string path = c.file[0] == '/' ? std::string(c.file) : Data(c.file);
    DeviceConfig d;
    std::string error;
    EXPECT_FALSE(platform::LoadDeviceSource(path, d, error));
    EXPECT_EQ(error, "--device: " + path + ": " + c.fault);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadDumpFile,
    ::testing::Values(
        BadFile{"bad_size.bin", "wrong size: 200 bytes (expected 512 raw bytes or the text of hdparm --Istdout)"},
        BadFile{"bad_word.txt", "line 6: bad word '00g0' (expected four hexadecimal digits)"},
        BadFile{"too_few.txt", "only 248 words (256 needed)"},
        BadFile{"too_many.txt", "line 35: more than 256 words"},
        BadFile{"/nonexistent/identify.bin", "cannot read the dump file (No such file or directory)"},
        BadFile{"/tmp", "not a regular file"}));

struct TextCase {
    // Becomes the suffix of the test's name through the lambda at the end of the suite, so it must
    // be unique and hold only letters, digits and underscores.
    const char* name;
    std::string content;
    bool ok;
    std::string fault;   // when not ok
};

class DumpContent : public ::testing::TestWithParam<TextCase> {};

std::string WordLines(int count, const char* word = "abcd", const char* eol = "\n") {
    std::string s;
    for (int i = 0; i < count; ++i) s += std::string(i % 8 == 0 ? " " : " ") + word + (i % 8 == 7 ? eol : "");
    return s + eol;
}

TEST_P(DumpContent, Parse) {
    const TextCase& c = GetParam();
    std::array<uint16_t, 256> words{};
    std::string fault;
    // The parser sees only the content, so its fault carries no path and no option name;
    // LoadDeviceSource's message has both.
    EXPECT_EQ(platform::ParseIdentifyDump(c.content, words, fault), c.ok) << fault;
    if (c.ok)
        EXPECT_EQ(words[255], 0xABCD);
    else
        EXPECT_EQ(fault, c.fault);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DumpContent,
    ::testing::Values(
        TextCase{"HeaderAndWords", "\n/dev/sda:\n" + WordLines(256), true, ""},
        TextCase{"NoHeader", WordLines(256), true, ""},
        TextCase{"CrLfAndUpperCase", "\r\n/dev/hda:\r\n" + WordLines(256, "ABCD", "\r\n"), true, ""},
        TextCase{"FiveDigits", "\n/dev/sda:\n 00000\n", false, "line 3: bad word '00000' (expected four hexadecimal digits)"},
        TextCase{"ThreeDigits", "\n/dev/sda:\n 040\n", false, "line 3: bad word '040' (expected four hexadecimal digits)"},
        TextCase{"HeaderWithText", "\n/dev/sda: x\n" + WordLines(256), false,
                 "line 2: unexpected text after the device name"},
        TextCase{"SecondHeader", "/dev/sda:\n" + WordLines(8) + "/dev/sdb:\n", false,
                 "line 4: bad word '/dev/sdb:' (expected four hexadecimal digits)"},
        TextCase{"HeaderOnly", "\n/dev/sda:\n", false, "only 0 words (256 needed)"},
        TextCase{"Empty", "", false, "wrong size: 0 bytes (expected 512 raw bytes or the text of hdparm --Istdout)"},
        // 512 bytes that begin as a text dump are read as text, not as raw words.
        TextCase{"TextOf512Bytes", "\n/dev/sda:\n" + std::string(500, ' ') + "\n", false, "only 0 words (256 needed)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DumpContent, RawWordsAreLittleEndian) {
    std::string raw(512, '\0');
    raw[0] = 0x34;
    raw[1] = 0x12;
    // The cast is needed because A5h does not fit a signed char. Bytes 510 and 511 form word 255,
    // low byte first: A5h, FFh gives FFA5h.
    raw[510] = static_cast<char>(0xA5);
    raw[511] = static_cast<char>(0xFF);
    std::array<uint16_t, 256> words{};
    std::string fault;
    ASSERT_TRUE(platform::ParseIdentifyDump(raw, words, fault)) << fault;
    EXPECT_EQ(words[0], 0x1234);
    EXPECT_EQ(words[255], 0xFFA5);
}

TEST(PacketDeviceWords, WordZero) {
    // A packet device has 10 in bits 15 and 14, so 8000h to BFFFh pass while 4000h (01) and C000h
    // (11) do not. 848Ah is the single value tested as an exception, and its neighbour 848Bh shows
    // that the match is exact.
    const std::pair<uint16_t, bool> cases[] = {{0x8000, true},  {0x85C0, true},  {0xBFFF, true},
                                               {0x848A, false}, {0x848B, true},  {0xC000, false},
                                               {0x4000, false}, {0x0040, false}, {0x0000, false}};
    for (auto [word0, packet] : cases) {
        std::array<uint16_t, 256> words{};
        words[0] = word0;
        EXPECT_EQ(platform::PacketDeviceWords(words), packet) << std::hex << word0;
    }
}

TEST(DeviceOption, BadDumpStopsOptionParsing) {
    platform::Options options;
    std::string error;
    const std::string path = Data("too_few.txt");
    // Must outlive the ParseOptions call, since argv holds only a pointer into it. The message is
    // expected to name the path without the "pm=" in front.
    const std::string arg = "pm=" + path;
    const char* argv[] = {"tarvinox", "--report", "--device", arg.c_str()};
    EXPECT_FALSE(platform::ParseOptions(4, argv, options, error));
    EXPECT_EQ(error, "--device: " + path + ": only 248 words (256 needed)");
}

}  // namespace
