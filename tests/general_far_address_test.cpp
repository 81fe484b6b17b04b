// Far addresses of texts, the DiskBuffer filled from a text, the refusal
// on a machine whose texts lie outside the data segment, and the bounds
// of what a far address reaches.
#include <gtest/gtest.h>

#include "general/far_address.h"
#include "general/helpers.h"
#include "general/state.h"
#include "tests/support/toolkit.h"

namespace {

class FarAddressTest : public testing_support::ToolkitTest {};

TEST_F(FarAddressTest, TextsLieInTheDataSegmentAtDifferentOffsets) {
    std::string a = "first", b = "second";
    const int32_t fa = general::FarAddress(a), fb = general::FarAddress(b);
    EXPECT_NE(fa, fb);
    EXPECT_EQ(general::HiWord(fa), general::HiWord(fb));
    EXPECT_EQ(static_cast<uint16_t>(general::HiWord(fa)), platform::DataSegment());
    // The same text keeps its address; it resolves to its characters.
    EXPECT_EQ(general::FarAddress(a), fa);
    uint8_t* p = platform::ResolveFar(platform::DataSegment(), static_cast<uint16_t>(general::LoWord(fb)), 6);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p), 6), "second");
    EXPECT_EQ(general::General().sTrappedError, 0);
    EXPECT_EQ(general::General().trapActive, 0);   // the trap is removed again
}

TEST_F(FarAddressTest, SetBufferToStringGivesLengthSegmentAndSignedOffset) {
    std::string empty;
    biosdisk::DiskBuffer buffer{7, 7, 7};
    general::SetBufferToString(buffer, empty);
    EXPECT_EQ(buffer.length, 0);
    EXPECT_EQ(buffer.segment, platform::DataSegment());

    // A large text first, so that the next one lies at 8000h or above: its
    // offset comes out negative, and its low 16 bits still name it.
    std::string large(0x9000, 'L'), text = "sector data";
    general::SetBufferToString(buffer, large);
    EXPECT_EQ(buffer.length, 0x9000);
    general::SetBufferToString(buffer, text);
    EXPECT_EQ(buffer.length, 11);
    EXPECT_LT(buffer.offset, 0);
    uint8_t* p = platform::ResolveFar(static_cast<uint16_t>(buffer.segment), static_cast<uint16_t>(buffer.offset), 11);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, reinterpret_cast<uint8_t*>(text.data()));
}

TEST_F(FarAddressTest, AFarAddressReachesOnlyTheTextsCharacters) {
    std::string text(100, 't');
    const uint16_t seg = platform::DataSegment();
    const uint16_t off = static_cast<uint16_t>(general::LoWord(general::FarAddress(text)));
    struct Case { uint16_t segment, offset; uint32_t length; bool resolves; };
    const Case cases[] = {
        {seg, off, 100, true},
        {seg, static_cast<uint16_t>(off + 40), 60, true},
        {seg, off, 101, false},                                 // one byte beyond
        {seg, static_cast<uint16_t>(off + 99), 2, false},
        {seg, static_cast<uint16_t>(off + 100), 1, false},      // the guard after it
        {static_cast<uint16_t>(seg + 1), off, 1, false},        // another segment
        {seg, 0, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ResolveFar(c.segment, c.offset, c.length) != nullptr, c.resolves)
            << c.segment << ":" << c.offset << "+" << c.length;

    // A text that shrank no longer offers its old length; one that grew
    // past its room moves to a new address.
    text.resize(10);
    EXPECT_EQ(platform::ResolveFar(seg, off, 11), nullptr);
    EXPECT_NE(platform::ResolveFar(seg, off, 10), nullptr);
    text.assign(500, 'g');
    const uint16_t moved = static_cast<uint16_t>(general::LoWord(general::FarAddress(text)));
    EXPECT_NE(moved, off);
    EXPECT_EQ(platform::ResolveFar(seg, off, 1), nullptr);
    EXPECT_NE(platform::ResolveFar(seg, moved, 500), nullptr);
}

TEST_F(FarAddressTest, AFullSegmentGivesUpTheOldestAddresses) {
    std::vector<std::string> texts(40, std::string(2000, 'x'));
    std::vector<uint16_t> offsets;
    for (auto& t : texts) offsets.push_back(static_cast<uint16_t>(general::LoWord(general::FarAddress(t))));
    // 40 texts of 2000 bytes do not fit 64 KiB: the first ones were given up,
    // the last ones still resolve, each to its own text.
    EXPECT_EQ(platform::ResolveFar(platform::DataSegment(), offsets.back(), 2000),
              reinterpret_cast<uint8_t*>(texts.back().data()));
    EXPECT_NE(platform::ResolveFar(platform::DataSegment(), offsets[0], 2000),
              reinterpret_cast<uint8_t*>(texts[0].data()));
    int16_t error = 0;
    EXPECT_GE(platform::FreeMemory(-4, error), 0);
    EXPECT_EQ(error, 0);
    // A text longer than the segment is "Out of string space".
    std::string huge(70000, 'h');
    KeyAtOnce host;
    platform::SetHost(&host);
    EXPECT_EQ(Run([&] { general::FarAddress(huge); }), platform::cExitFatalError);
    platform::SetHost(nullptr);
    EXPECT_NE(platform::SnapshotText().find("Out of string space"), std::string::npos);
}

class FarTextsTest : public testing_support::ToolkitTest {
protected:
    platform::MachineConfig Config() override {
        platform::MachineConfig c = ToolkitTest::Config();
        c.farTexts = true;
        return c;
    }
};

TEST_F(FarTextsTest, AFailedProbeShowsTheRefusalAndEndsNormally) {
    platform::PrintText("left over");
    platform::SetPages(2, 3);
    std::string text = "data";
    // A key arrives when the program finds the buffer empty.
    struct KeyWhenPolled : platform::Host {
        void KeyCheckFoundEmpty() override { platform::PushKey(platform::KeyStroke{0x39, ' ', false}); }
        void WaitForKey() override { KeyCheckFoundEmpty(); }
    } host;
    platform::SetHost(&host);
    const int status = Run([&] { general::FarAddress(text); });
    platform::SetHost(nullptr);
    EXPECT_EQ(status, platform::cExitNormal);
    EXPECT_EQ(platform::ActivePage(), 0);
    EXPECT_EQ(platform::VisiblePage(), 0);
    auto row = [](int r) {
        std::string s = testing_support::ScreenRow(r);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), "The FarAddress procedure in GENERAL must be modified for");
    EXPECT_EQ(row(3), "programs whose texts are kept outside their data segment.");
    EXPECT_EQ(row(5), "Press any key to exit...");
    EXPECT_EQ(general::General().sTrappedError, 5);
}

TEST_F(FarAddressTest, TheTrapStoresErrorsOnlyWhileActive) {
    general::General().trapActive = -1;
    general::TrapOrRaise(53);
    EXPECT_EQ(general::General().sTrappedError, 53);
    general::TrapOrRaise(0);
    EXPECT_EQ(general::General().sTrappedError, 53);
    general::General().trapActive = 0;
    KeyAtOnce host;
    platform::SetHost(&host);
    EXPECT_EQ(Run([] { general::TrapOrRaise(76); }), platform::cExitFatalError);
    platform::SetHost(nullptr);
    EXPECT_NE(platform::SnapshotText().find("Path not found"), std::string::npos);
}

}  // namespace
