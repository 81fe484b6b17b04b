// The desktop, status texts and the output screen on page 0.
#include <gtest/gtest.h>

#include "dialog/window.h"
#include "tests/support/toolkit.h"

using namespace dialog;

namespace {

class OutputTest : public testing_support::ToolkitTest {};

TEST_F(OutputTest, DesktopFillsTheScreenWithTheFirstCharacter) {
    struct Case { int16_t fore, back; std::string fill; uint8_t ch, attribute; };
    const Case cases[] = {
        {7, 1, "", ' ', 0x17}, {14, 4, "\xB1\xB2", 0xB1, 0x4E}, {cBlack, 7, "x", 'x', 0x70},
    };
    for (const Case& c : cases) {
        S().sReadNewKey = 0;
        OpenDesktop(c.fore, c.back, c.fill);
        EXPECT_EQ(S().sCurrentWindow, 1);
        EXPECT_EQ(platform::VisiblePage(), 1);
        EXPECT_EQ(S().sReadNewKey, -1);
        std::vector<uint8_t> want(25 * 160);
        for (size_t i = 0; i < want.size(); i += 2) {
            want[i] = c.ch;
            want[i + 1] = c.attribute;
        }
        EXPECT_EQ(Page(1), want) << "fill '" << c.fill << "'";
        EXPECT_EQ(Char(0, 1, 1), ' ');   // nothing on page 0
        CloseWindow();
        EXPECT_EQ(platform::VisiblePage(), 0);
    }
}

TEST_F(OutputTest, PrintTextUsesTheTopWindowsColours) {
    SetColor(14, 2);
    PrintText(3, 5, "Free");   // no window: the current colours
    EXPECT_EQ(Chars(0, 3, 5, 4), "Free");
    EXPECT_EQ(Attrs(0, 3, 5, 4), "2E2E2E2E");
    EXPECT_EQ(platform::CursorRow(), 3);
    EXPECT_EQ(platform::CursorCol(), 9);   // no line break
    EXPECT_FALSE(M().video.cursorVisible);

    OpenDesktop(7, 1, "");
    WindowSpec w;
    w.rows = 10;
    w.cols = 40;
    w.fore = 15;
    w.back = 3;
    OpenWindow(w, "");
    SetColor(4, 4);
    PrintText(10, 25, "Scanning devices...");
    EXPECT_EQ(Chars(2, 10, 25, 19), "Scanning devices...");
    EXPECT_EQ(Attrs(2, 10, 25, 1), "3F");
    PrintText(10, 25, std::string(19, ' '));   // how a status text is erased
    EXPECT_EQ(Chars(2, 10, 24, 21), std::string(21, ' '));
    EXPECT_EQ(Attrs(2, 10, 43, 1), "3F");
}

TEST_F(OutputTest, OutputScreenGrowsUnderneathTheWindows) {
    SetColor(7, 1);
    OpenDesktop(7, 1, "");
    WindowSpec w;
    w.rows = 5;
    w.cols = 20;
    OpenWindow(w, "");
    const auto page2 = Page(2);
    M().Cell(0, 10, 10)[0] = 'z';
    SetColor(10, 0);
    PrintOutput("first line");
    EXPECT_EQ(S().sOutputScreen, -1);
    EXPECT_EQ(Char(0, 10, 10), ' ');   // cleared on the first call
    EXPECT_EQ(Chars(0, 1, 1, 10), "first line");
    EXPECT_EQ(Attrs(0, 1, 1, 1), "0A");
    EXPECT_EQ(Attrs(0, 25, 80, 1), "0A");
    EXPECT_EQ(S().sOutputRow, 2);
    EXPECT_EQ(S().sOutputCol, 1);
    // The screen on view, the active page and the stack are as they were.
    EXPECT_EQ(platform::VisiblePage(), 2);
    EXPECT_EQ(platform::ActivePage(), 2);
    EXPECT_EQ(S().sCurrentWindow, 2);
    EXPECT_EQ(Page(2), page2);

    // The window page's cursor is its own.
    platform::Locate(4, 7);
    PrintOutput("second");
    EXPECT_EQ(Chars(0, 2, 1, 6), "second");
    EXPECT_EQ(platform::CursorRow(), 4);
    EXPECT_EQ(platform::CursorCol(), 7);

    PrintOutput(std::string(85, 'w'));   // wraps to the next row
    EXPECT_EQ(Chars(0, 3, 1, 80), std::string(80, 'w'));
    EXPECT_EQ(Chars(0, 4, 1, 6), "wwwww ");
    EXPECT_EQ(S().sOutputRow, 5);
}

TEST_F(OutputTest, OutputScreenScrollsAtTheBottom) {
    SetColor(7, 0);
    for (int i = 1; i <= 27; ++i) PrintOutput("line " + std::to_string(i));
    // No window: page 0 is on view all along.
    EXPECT_EQ(platform::VisiblePage(), 0);
    EXPECT_EQ(Chars(0, 1, 1, 7), "line 4 ");
    EXPECT_EQ(Chars(0, 24, 1, 7), "line 27");
    EXPECT_EQ(Chars(0, 25, 1, 7), std::string(7, ' '));
    EXPECT_EQ(S().sOutputRow, 25);
}

TEST_F(OutputTest, OutputWhileTheUserLooksAtItStaysOnView) {
    OpenDesktop(7, 1, "");
    PrintOutput("one");
    S().sShowingOutput = -1;   // as F4 in the event loop leaves it
    platform::SetPages(0, 0);
    PrintOutput("two");
    EXPECT_EQ(platform::VisiblePage(), 0);
    EXPECT_EQ(Chars(0, 2, 1, 3), "two");
}

}  // namespace
