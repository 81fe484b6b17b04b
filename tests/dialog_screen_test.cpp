// Screen set-up, colours, attributes, cell read-back and the text cursor.
#include <gtest/gtest.h>

#include "dialog/window.h"
#include "tests/support/toolkit.h"

using namespace dialog;

namespace {

// Exercises the screen layer below the windows: one-time set-up, packing of colours into attribute
// bytes, recolouring a rectangle, reading cells back and shaping the cursor. Tests act through the
// dialog calls and then look at the simulated machine, M(), and at the dialog state, S(). Several
// set sCurrentWindow by hand, because that number picks the video page that recolouring and
// read-back work on. Two more fixtures swap the display adapter to reach the monochrome and the
// refused paths.
class ScreenTest : public testing_support::ToolkitTest {};

TEST_F(ScreenTest, FirstSetColorSetsUpTheScreen) {
    // Address 0x449 is where the PC BIOS keeps the current video mode; mode 3 is 80 by 25 colour
    // text.
    M().memory[0x449] = 0x13;   // as if a graphics mode were left behind
    M().video.activePage = 2;
    M().video.visiblePage = 5;
    M().Cell(0, 4, 4)[0] = 'X';
    SetColor(7, 1);
    EXPECT_EQ(S().sScreenReady, -1);
    EXPECT_EQ(M().memory[0x449], 3);
    EXPECT_EQ(platform::ActivePage(), 0);
    EXPECT_EQ(platform::VisiblePage(), 0);
    EXPECT_FALSE(M().video.blink);
    EXPECT_EQ(Char(0, 4, 4), ' ');   // the mode set cleared the pages

    // Once set up, a colour change leaves the screen alone.
    M().Cell(0, 4, 4)[0] = 'Y';
    SetColor(2, 3);
    EXPECT_EQ(Char(0, 4, 4), 'Y');
}

// The byte is back * 16 + fore, so 7 on 9 gives 0x97. Black may come as 0 or as cBlack, and both
// end up as 0 in the byte.
TEST_F(ScreenTest, SetColorMakesTheAttributeByte) {
    struct Case { int16_t fore, back; uint8_t attribute; };
    const Case cases[] = {
        {cBlack, cBlack, 0x00}, {0, 0, 0x00}, {7, 9, 0x97}, {15, 1, 0x1F},
        {cBlack, 7, 0x70},      {14, cBlack, 0x0E}, {cHiWhite, cHiWhite, 0xFF},
    };
    for (const Case& c : cases) {
        SetColor(c.fore, c.back);
        EXPECT_EQ(platform::TextAttribute(), c.attribute) << c.fore << "," << c.back;
    }
    // A bright background is a background, not blinking text.
    EXPECT_FALSE(M().video.blink);
}

TEST_F(ScreenTest, SetColorRefusesBadColours) {
    struct Case { int16_t fore, back; const char* condition; };
    const Case cases[] = {
        {16, 0, "fore < 0 OR fore > cHiWhite AND fore <> cBlack"},
        {-1, 0, "fore < 0 OR fore > cHiWhite AND fore <> cBlack"},
        {0, 33, "back < 0 OR back > cHiWhite AND back <> cBlack"},
        {0, -1, "back < 0 OR back > cHiWhite AND back <> cBlack"},
        {31, 16, "fore < 0 OR fore > cHiWhite AND fore <> cBlack"},   // first check only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fore) + "," + std::to_string(c.back));
        ExpectAssertion([&] { SetColor(c.fore, c.back); }, "SetColor", c.condition);
    }
}

TEST_F(ScreenTest, SetAttributeRecoloursOnlyTheRectangleOfTheTopPage) {
    SetColor(7, 1);
    S().sCurrentWindow = 2;
    // Varied characters, wrapping at 256, show up a write that lands on the wrong byte of a cell.
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) M().Cell(2, r, c)[0] = static_cast<uint8_t>(r * 80 + c);
    const auto before = Page(2);
    const auto page1 = Page(1);
    const uint8_t textAttribute = platform::TextAttribute();
    platform::Locate(9, 9);

    SetAttribute(3, 4, 2, 5, 14, 4);
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            // A row takes 160 bytes, two for each cell with the character first: row 3 column 4
            // starts at 320 + 6 = 326 and its attribute is at 327.
            size_t at = static_cast<size_t>(160 * (r - 1) + 2 * (c - 1));
            bool inside = r >= 3 && r <= 4 && c >= 4 && c <= 8;
            EXPECT_EQ(Char(2, r, c), before[at]) << r << "," << c;
            EXPECT_EQ(Attr(2, r, c), inside ? 0x4E : before[at + 1]) << r << "," << c;
        }
    // Recolouring must not disturb the output state: the page below, the active page, the cursor
    // row and the current colour stay as they were.
    EXPECT_EQ(Page(1), page1);
    EXPECT_EQ(platform::ActivePage(), 0);
    EXPECT_EQ(platform::CursorRow(), 9);
    EXPECT_EQ(platform::TextAttribute(), textAttribute);

    // Nothing at all for an empty rectangle; black may be written either way.
    const auto recoloured = Page(2);
    SetAttribute(6, 6, 0, 10, 1, 2);
    SetAttribute(6, 6, 10, 0, 1, 2);
    EXPECT_EQ(Page(2), recoloured);
    SetAttribute(25, 80, 1, 1, cBlack, cBlack);
    EXPECT_EQ(Attr(2, 25, 80), 0x00);
    SetAttribute(1, 1, 1, 1, 0, cHiWhite);
    EXPECT_EQ(Attr(2, 1, 1), 0xF0);
}

TEST_F(ScreenTest, SetAttributeChecksInOrder) {
    struct Case { int16_t row, col, rows, cols, fore, back; const char* condition; };
    // The last rows start with everything wrong and mend one fault at a time, which fixes the
    // order: foreground, background, row, last row, column, last column. Row 2 with 32767 rows
    // ends at 32768, one past int16_t, and must still fail instead of wrapping to a negative row.
    const Case cases[] = {
        {25, 80, 2, 1, 7, 1, "lastRow > 25"},
        {0, 1, 1, 1, 7, 1, "row < 1"},
        {1, 0, 1, 1, 7, 1, "col < 1"},
        {1, 80, 1, 2, 7, 1, "lastCol > 80"},
        {2, 1, 32767, 1, 7, 1, "lastRow > 25"},   // past the 16-bit range
        {1, 2, 1, 32767, 7, 1, "lastCol > 80"},
        {0, 0, 30, 90, 16, 1, "fore < 0 OR fore > cHiWhite AND fore <> cBlack"},
        {0, 0, 30, 90, 7, 33, "back < 0 OR back > cHiWhite AND back <> cBlack"},
        {0, 0, 30, 90, 7, 1, "row < 1"},
        {1, 0, 30, 90, 7, 1, "lastRow > 25"},
        {1, 0, 1, 90, 7, 1, "col < 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        ExpectAssertion([&] { SetAttribute(c.row, c.col, c.rows, c.cols, c.fore, c.back); }, "SetAttribute",
                        c.condition);
    }
}

TEST_F(ScreenTest, ReadBackAddressesThePageOfTheTopWindow) {
    SetColor(7, 1);
    S().sCurrentWindow = 3;
    // Pages are 4096 bytes apart, so the page of window 3 starts at 3 * 4096 = 12288.
    platform::PokeByte(0xB800, 12288, 'Q');
    platform::PokeByte(0xB800, 12289, 0x5A);
    EXPECT_EQ(ScreenChar(1, 1), 'Q');
    EXPECT_EQ(ScreenAttr(1, 1), 0x5A);
    platform::PokeByte(0xB800, 12288 + 160 * 24 + 2 * 79, 0xFE);
    platform::PokeByte(0xB800, 12288 + 160 * 24 + 2 * 79 + 1, 0xC3);
    EXPECT_EQ(ScreenChar(25, 80), 0xFE);   // 0 to 255, never negative
    EXPECT_EQ(ScreenAttr(25, 80), 0xC3);
    // With no window open, reading falls back to page 0, which the mode set left blank.
    S().sCurrentWindow = 0;
    EXPECT_EQ(ScreenChar(1, 1), ' ');
}

class MonochromeScreenTest : public testing_support::ToolkitTest {
    platform::MachineConfig Config() override {
        platform::MachineConfig c = ToolkitTest::Config();
        c.adapter = platform::Adapter::VgaMono;
        return c;
    }
};

TEST_F(MonochromeScreenTest, VideoModeSevenUsesSegmentB000) {
    SetColor(7, 0);
    ASSERT_EQ(M().memory[0x449], 7);
    // Different letters at the same offset in both segments tell which one is read. Offset 2 is
    // row 1 column 2.
    platform::PokeByte(0xB000, 2, 'M');
    platform::PokeByte(0xB800, 2, 'C');
    EXPECT_EQ(ScreenChar(1, 2), 'M');
    SetAttribute(1, 3, 1, 1, 15, 0);
    EXPECT_EQ(platform::PeekByte(0xB000, 5), 0x0F);
}

class NoVgaTest : public testing_support::ToolkitTest {
    platform::MachineConfig Config() override {
        platform::MachineConfig c = ToolkitTest::Config();
        c.adapter = platform::Adapter::Ega;
        return c;
    }
};

TEST_F(NoVgaTest, RefusesWithTheMessageAndEnds) {
    M().Cell(0, 1, 1)[0] = 'D';   // what DOS left on the screen stays
    // With the cursor in row 1, the message must start on a line of its own, row 2, and leave the
    // cursor in row 3.
    platform::Locate(1, 2);
    EXPECT_EQ(Run([] { SetColor(7, 1); }), platform::cExitNoVga);
    EXPECT_EQ(Char(0, 1, 1), 'D');
    EXPECT_EQ(Chars(0, 2, 1, 55), "This program requires a VGA compatible display adapter.");
    EXPECT_EQ(platform::CursorRow(), 3);
    EXPECT_EQ(S().sScreenReady, 0);
    EXPECT_EQ(Log(), "");

    // sScreenReady stayed 0, so a direct InitScreen meets the same refusal.
    EXPECT_EQ(Run([] { InitScreen(); }), platform::cExitNoVga);
}

TEST_F(ScreenTest, CursorShapeFollowsTheTypingMode) {
    struct Case { int16_t overwrite; int start, end; };
    const Case cases[] = {{-1, 0, 7}, {0, 7, 8}};
    SetColor(7, 1);
    for (const Case& c : cases) {
        S().sOverwriteMode = c.overwrite;
        platform::Locate(5, 6);
        HideCursor();
        EXPECT_FALSE(M().video.cursorVisible);
        ShowCursor();
        EXPECT_TRUE(M().video.cursorVisible);
        EXPECT_EQ(M().video.cursorStart, c.start);
        EXPECT_EQ(M().video.cursorEnd, c.end);
        EXPECT_EQ(platform::CursorRow(), 5);
        EXPECT_EQ(platform::CursorCol(), 6);
    }
}

TEST_F(ScreenTest, DisableBlinkSwitchesToBrightBackgrounds) {
    // Blinking has to be on beforehand or the test would prove nothing; no SetColor comes first,
    // since its set-up turns blinking off.
    ASSERT_TRUE(M().video.blink);
    DisableBlink();
    EXPECT_FALSE(M().video.blink);
}

}  // namespace
