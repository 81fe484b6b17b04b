// The window stack: whole pages compared cell by cell (characters and
// attributes) on the headless machine.
#include <gtest/gtest.h>

#include "dialog/controls.h"
#include "dialog/window.h"
#include "tests/support/toolkit.h"

using namespace dialog;

namespace {

// Opens, covers and closes windows and compares what each step leaves in video memory. An open
// window has a page of its own: opening takes over the page below, draws on that copy and shows
// it, so closing can bring the lower page back untouched. Expected pages are built from a snapshot
// of the page below with Put and Recolour, and Diff lists the cells that disagree. The remaining
// tests pin the frame and title layout, dimming, shadows, the mouse cursor, and the order in which
// bad arguments are reported.
class WindowTest : public testing_support::ToolkitTest {
protected:
    static WindowSpec Spec(int16_t row, int16_t col, int16_t rows, int16_t cols, int16_t border = 1) {
        WindowSpec w;
        w.row = row;
        w.col = col;
        w.rows = rows;
        w.cols = cols;
        w.border = border;
        return w;
    }
    // Writes `text` with `attribute` into an expected page image.
    static void Put(std::vector<uint8_t>& page, int row, int col, const std::string& text, uint8_t attribute) {
        for (size_t i = 0; i < text.size(); ++i) {
            // Cells are two bytes, character then attribute, and a row takes 160, so row 3 column
            // 5 starts at 320 + 8 = 328.
            size_t at = static_cast<size_t>(160 * (row - 1) + 2 * (col - 1 + static_cast<int>(i)));
            page[at] = static_cast<uint8_t>(text[i]);
            page[at + 1] = attribute;
        }
    }
    static void Recolour(std::vector<uint8_t>& page, int row, int col, int count, uint8_t attribute) {
        // The last + 1 picks the attribute byte, so characters under a shadow stay as they are.
        for (int i = 0; i < count; ++i) page[static_cast<size_t>(160 * (row - 1) + 2 * (col - 1 + i) + 1)] = attribute;
    }
    static std::string H(int count) { return std::string(static_cast<size_t>(count), '\xC4'); }
    // Differences between two pages, for readable failures.
    static std::string Diff(const std::vector<uint8_t>& want, const std::vector<uint8_t>& got) {
        std::string out;
        // Output stops soon after 400 characters so that a badly wrong page stays readable. Both
        // pages must have the same size, since the loop is bounded by the expected one. Byte 328
        // comes out as (3,5).
        for (size_t i = 0; i < want.size() && out.size() < 400; i += 2)
            if (want[i] != got[i] || want[i + 1] != got[i + 1])
                out += "(" + std::to_string(i / 160 + 1) + "," + std::to_string(i % 160 / 2 + 1) + ") ";
        return out;
    }
};

TEST_F(WindowTest, FramedWindowWithTitleAndShadowWholePage) {
    OpenDesktop(7, 1, "");
    const auto desktop = Page(1);
    OpenWindow(Spec(3, 5, 4, 10), "Abc");

    auto want = desktop;
    // Between the corners are 8 cells; the title with its two blanks takes 5, and of the 3 left
    // over one goes left and two go right.
    Put(want, 3, 5, "\xDA\xC4 Abc \xC4\xC4\xBF", 0x70);
    Put(want, 4, 5, "\xB3        \xB3", 0x70);
    Put(want, 5, 5, "\xB3        \xB3", 0x70);
    Put(want, 6, 5, "\xC0" + std::string(8, '\xC4') + "\xD9", 0x70);
    // The right strip starts one row down and the lower strip two columns in, which gives the
    // shadow its offset. The desktop's 7 on 1 turns into 0x08.
    for (int r = 4; r <= 7; ++r) Recolour(want, r, 15, 2, 0x08);   // right strip
    Recolour(want, 7, 7, 8, 0x08);                                   // strip below
    EXPECT_EQ(Page(2), want) << Diff(want, Page(2));
    EXPECT_EQ(Page(1), desktop);
    EXPECT_EQ(platform::VisiblePage(), 2);
    EXPECT_EQ(platform::ActivePage(), 2);
    EXPECT_EQ(S().sCurrentWindow, 2);
    EXPECT_FALSE(M().video.cursorVisible);

    // Closing shows the page below again, and after the last window page 0 with no window left.
    CloseWindow();
    EXPECT_EQ(platform::VisiblePage(), 1);
    EXPECT_EQ(platform::ActivePage(), 1);
    EXPECT_EQ(Page(1), desktop);
    CloseWindow();
    EXPECT_EQ(platform::VisiblePage(), 0);
    EXPECT_EQ(S().sCurrentWindow, 0);
}

TEST_F(WindowTest, ZeroPositionCentresAndDefaultsFillTheTable) {
    struct Case { int16_t rows, cols, row, col; };
    // A zero row becomes 13 - rows / 2 and a zero column 41 - cols / 2, in whole division: 5 by 41
    // goes to row 11, column 21.
    const Case cases[] = {{19, 70, 4, 6}, {12, 70, 7, 6}, {5, 41, 11, 21}, {25, 80, 1, 1}, {1, 4, 13, 39}};
    for (const Case& c : cases) {
        WindowSpec w = Spec(0, 0, c.rows, c.cols);
        OpenWindow(w, "");
        const WindowState& e = S().sWindow[1];
        EXPECT_EQ(e.row, c.row) << c.rows << "x" << c.cols;
        EXPECT_EQ(e.col, c.col) << c.rows << "x" << c.cols;
        EXPECT_EQ(e.rows, c.rows);
        EXPECT_EQ(e.cols, c.cols);
        EXPECT_EQ(e.fore, cBlack);
        EXPECT_EQ(e.back, 7);
        EXPECT_EQ(w.row, 0);   // the caller's record is left as it was
        CloseWindow();
    }
    WindowSpec w = Spec(2, 3, 4, 5);
    w.fore = 14;
    w.back = 4;
    w.titleBar = 1;
    OpenWindow(w, "");
    const WindowState& e = S().sWindow[1];
    EXPECT_EQ(e.row, 2);
    EXPECT_EQ(e.col, 3);
    EXPECT_EQ(e.fore, 14);
    EXPECT_EQ(e.back, 4);
    EXPECT_EQ(e.titleBar, 1);
    EXPECT_EQ(Attr(1, 3, 4), 0x4E);
}

TEST_F(WindowTest, TopLineWithTitles) {
    struct Case { int16_t cols, border; std::string title, line; };
    // The title may take cols - 4 characters, leaving room for two corners and two blanks, so 10
    // columns show 6. At 4 columns nothing of it remains and the blanks go too. Border 0 follows
    // the same layout with blanks for lines.
    const Case cases[] = {
        {10, 1, "Abc", "\xDA\xC4 Abc \xC4\xC4\xBF"},
        {11, 1, "Ab", "\xDA\xC4\xC4 Ab \xC4\xC4\xC4\xBF"},            // the odd one goes right
        {10, 1, "ABCDEF", "\xDA ABCDEF \xBF"},                         // exactly cols - 4
        {10, 1, "ABCDEFGHIJ", "\xDA ABCDEF \xBF"},                     // cut
        {10, 1, "", "\xDA" + std::string(8, '\xC4') + "\xBF"},
        {6, 2, "XY", "\xC9 XY \xBB"},
        {9, 2, "X", "\xC9\xCD\xCD X \xCD\xCD\xBB"},
        {8, 0, "T", "   T    "},
        {4, 1, "Long", "\xDA\xC4\xC4\xBF"},   // cut to nothing
    };
    for (const Case& c : cases) {
        OpenWindow(Spec(2, 2, 3, c.cols, c.border), c.title);
        EXPECT_EQ(Chars(1, 2, 2, c.cols), c.line) << c.title << " in " << c.cols;
        CloseWindow();
    }
}

TEST_F(WindowTest, BordersOfTheBodyAndBottom) {
    OpenWindow(Spec(2, 2, 4, 5, 2), "");
    EXPECT_EQ(Chars(1, 3, 2, 5), "\xBA   \xBA");
    EXPECT_EQ(Chars(1, 5, 2, 5), "\xC8\xCD\xCD\xCD\xBC");
    CloseWindow();
    OpenWindow(Spec(2, 2, 4, 5, 0), "");
    EXPECT_EQ(Chars(1, 2, 2, 5) + Chars(1, 3, 2, 5) + Chars(1, 5, 2, 5), std::string(15, ' '));
    // A window without a border still paints its frame cells in its own colours.
    EXPECT_EQ(Attrs(1, 3, 2, 5), "7070707070");
    CloseWindow();
    // One row: the bottom line is drawn over the top one.
    OpenWindow(Spec(2, 2, 1, 6, 1), "A");
    EXPECT_EQ(Chars(1, 2, 2, 6), "\xC0\xC4\xC4\xC4\xC4\xD9");
}

TEST_F(WindowTest, TitleBarIsSolidUntilAWindowCoversIt) {
    OpenDesktop(7, 1, "");
    WindowSpec w = Spec(3, 3, 6, 12);
    w.titleBar = -1;
    OpenWindow(w, "Hi");
    EXPECT_EQ(Chars(2, 3, 3, 12), "\xDA\xC4\xC4\xC4 Hi \xC4\xC4\xC4\xBF");
    // Frame cells get the bar colour as both foreground and background, which hides the line
    // characters; the four title cells are black on bright white by default.
    EXPECT_EQ(Attrs(2, 3, 3, 12), "FFFFFFFFF0F0F0F0FFFFFFFF");
    CloseWindow();
    // A bar keeps its two blanks round an empty title.
    OpenWindow(w, "");
    EXPECT_EQ(Chars(2, 3, 3, 12), "\xDA\xC4\xC4\xC4\xC4  \xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(Attrs(2, 3, 3, 12), "FFFFFFFFFFF0F0FFFFFFFFFF");
    CloseWindow();

    w.titleFore = 14;
    w.titleBack = 4;
    w.fore = 15;
    w.back = 1;
    OpenWindow(w, "Hi");
    EXPECT_EQ(Attrs(2, 3, 3, 12), "444444444E4E4E4E44444444");
    EXPECT_EQ(Attrs(2, 4, 3, 1), "1F");
    const auto page2 = Page(2);

    // This window lies well away from the bar: no longer being the top window is what counts, not
    // overlap.
    WindowSpec top = Spec(12, 30, 4, 20);
    OpenWindow(top, "");
    EXPECT_EQ(Chars(3, 3, 3, 12), "\xDA\xC4\xC4\xC4 Hi \xC4\xC4\xC4\xBF");
    EXPECT_EQ(Attrs(3, 3, 3, 12), "1F1F1F1F1F1F1F1F1F1F1F1F");   // the window's own colours
    EXPECT_EQ(Page(2), page2);   // dimmed on the new page only
    CloseWindow();
    EXPECT_EQ(platform::VisiblePage(), 2);
    EXPECT_EQ(Page(2), page2);
}

TEST_F(WindowTest, DimmingTakesMarksOffTheControlsUnderneath) {
    OpenDesktop(7, 1, "");
    WindowSpec below = Spec(2, 2, 22, 60);
    below.fore = 15;
    below.back = 3;
    OpenWindow(below, "");
    struct Control { int16_t type, row, lastRow; const char* dimmed; };
    // Expected attribute of each control once another window is on top: an enabled button goes to
    // 7 on 15; check box, label and option button take the window's 15 on 3; the rest keep the
    // highlight.
    const Control controls[] = {
        {cCtlButton, 5, 5, "F7"},      {cCtlButtonOff, 7, 7, "4E"},   {cCtlCheckBox, 9, 9, "3F"},
        {cCtlLabel, 11, 11, "3F"},     {cCtlOptionButton, 13, 13, "3F"},
        {cCtlListBox, 15, 18, "4E"},   {cCtlTextBox, 20, 20, "4E"},
    };
    for (const Control& c : controls) {
        ControlEntry e;
        e.type = c.type;
        e.row = c.row;
        e.col = 5;
        e.lastRow = c.lastRow;
        e.lastCol = 14;
        RegisterControl(e, false);
        SetAttribute(c.row, 5, 2, 10, 14, 4);   // a highlight on the control and the row below
    }
    const auto page2 = Page(2);

    struct Case { int16_t noDimming; bool dims; };
    // Dimming is switched off by -1 while 1 still dims, unlike noShadow, where 1 suppresses the
    // shadow as well.
    for (const Case& k : {Case{0, true}, Case{1, true}, Case{-1, false}}) {
        WindowSpec top = Spec(2, 66, 3, 10);
        top.noDimming = k.noDimming;
        OpenWindow(top, "");
        for (const Control& c : controls) {
            std::string want;
            for (int i = 0; i < 10; ++i) want += k.dims ? c.dimmed : "4E";
            EXPECT_EQ(Attrs(3, c.row, 5, 10), want) << "type " << c.type << " noDimming " << k.noDimming;
            EXPECT_EQ(Attrs(3, c.row + 1, 5, 10), "4E4E4E4E4E4E4E4E4E4E") << "type " << c.type;
            // The cells on both sides show that dimming ends at the control's own columns, 5 to
            // 14.
            EXPECT_EQ(Attrs(3, c.row, 4, 1), "3F");
            EXPECT_EQ(Attrs(3, c.row, 15, 1), "3F");
        }
        CloseWindow();
        EXPECT_EQ(Page(2), page2);
        EXPECT_EQ(S().sWindow[2].controlCount, 7);
    }
}

TEST_F(WindowTest, ShadowDimsEachCellKeepingItsCharacter) {
    struct Case { uint8_t before, after; };
    // The result depends on which half is larger: background above foreground gives 0x80,
    // otherwise 0x08. So 0x70 becomes 0x80, while 0x78 and the equal pair 0x44 become 0x08.
    const Case cases[] = {
        {0x1F, 0x08}, {0x17, 0x08}, {0x70, 0x80}, {0x44, 0x08}, {0x00, 0x08},
        {0x8F, 0x08}, {0x78, 0x08}, {0x87, 0x80}, {0xF0, 0x80}, {0x9E, 0x08}, {0xE9, 0x80},
    };
    OpenDesktop(7, 1, "");
    const int n = static_cast<int>(std::size(cases));
    for (int i = 0; i < n; ++i) {
        M().Cell(1, 2, i + 1)[0] = static_cast<uint8_t>('a' + i);
        M().Cell(1, 2, i + 1)[1] = cases[i].before;
    }
    Shadow(2, 1, 1, static_cast<int16_t>(n));
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(Char(1, 2, i + 1), 'a' + i);
        EXPECT_EQ(Attr(1, 2, i + 1), cases[i].after) << "attribute " << int(cases[i].before);
    }
    EXPECT_EQ(Attr(1, 2, n + 1), 0x17);
    EXPECT_EQ(Attr(1, 3, 1), 0x17);
}

TEST_F(WindowTest, ShadowOnlyWhenThereIsRoomForIt) {
    struct Case { int16_t row, col, rows, cols, noShadow; bool shadow; };
    // The shadow needs two free columns and one free row, so a window may end at row 24 and column
    // 78 at the latest. One that ends at column 79 gets none, not half a shadow.
    const Case cases[] = {
        {1, 10, 25, 20, 0, false},   // reaches row 25
        {3, 70, 5, 10, 0, false},    // ends at column 79
        {3, 71, 5, 10, 0, false},    // ends at column 80
        {20, 69, 5, 10, 0, true},    // ends at row 24, column 78
        {3, 3, 5, 10, -1, false},
        {3, 3, 5, 10, 1, false},
    };
    OpenDesktop(7, 1, "");
    const auto desktop = Page(1);
    for (const Case& c : cases) {
        WindowSpec w = Spec(c.row, c.col, c.rows, c.cols);
        w.noShadow = c.noShadow;
        OpenWindow(w, "");
        auto want = desktop;
        for (int r = c.row; r < c.row + c.rows; ++r) Recolour(want, r, c.col, c.cols, 0x70);
        if (c.shadow) {
            for (int r = c.row + 1; r <= c.row + c.rows; ++r) Recolour(want, r, c.col + c.cols, 2, 0x08);
            Recolour(want, c.row + c.rows, c.col + 2, c.cols - 2, 0x08);
        }
        auto got = Page(2);
        for (size_t i = 0; i < got.size(); i += 2) got[i] = want[i];   // characters checked elsewhere
        EXPECT_EQ(got, want) << c.row << "," << c.col << ": " << Diff(want, got);
        if (c.shadow) {
            EXPECT_EQ(Attr(2, 25, 80), 0x08);
        }
        CloseWindow();
    }
}

TEST_F(WindowTest, ShadowChecksInOrder) {
    struct Case { int16_t row, col, rows, cols; const char* condition; };
    // One fault is mended from case to case, so the reported condition shows the order: row, last
    // row, column, last column.
    const Case cases[] = {
        {0, 0, 30, 90, "row < 1"}, {1, 0, 26, 90, "lastRow > 25"}, {24, 0, 2, 90, "col < 1"},
        {24, 1, 2, 81, "lastCol > 80"},
    };
    for (const Case& c : cases)
        ExpectAssertion([&] { Shadow(c.row, c.col, c.rows, c.cols); }, "Shadow", c.condition);
}

TEST_F(WindowTest, OpenAndCloseCheckInOrder) {
    ExpectAssertion([] { CloseWindow(); }, "CloseWindow", "sCurrentWindow < 1");
    struct Case { WindowSpec win; const char* condition; };
    // Sizes are checked before positions, positions after centring, and the border last. Centring
    // 26 rows gives 13 - 13 = 0, which is reported as row < 1. Row 25 with 32767 rows ends at
    // 32791, beyond int16_t, and still has to fail.
    const Case cases[] = {
        {Spec(0, 0, 0, 0), "win.rows < 1"},
        {Spec(-5, -5, 5, 3), "win.cols < 4"},
        {Spec(0, 0, 26, 10), "row < 1"},
        {Spec(-1, 0, 3, 10), "row < 1"},
        {Spec(20, -1, 7, 10), "lastRow > 25"},
        {Spec(0, -2, 3, 10), "col < 1"},
        {Spec(0, 50, 3, 40), "lastCol > 80"},
        {Spec(25, 1, 32767, 10), "lastRow > 25"},   // past the 16-bit range
        {Spec(1, 80, 3, 32767), "lastCol > 80"},
        {Spec(0, 0, 3, 10, 3), "bad win.border value"},
        {Spec(0, 0, 3, 10, -1), "bad win.border value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        S().sCurrentWindow = 0;
        ExpectAssertion([&] { OpenWindow(c.win, ""); }, "OpenWindow", c.condition);
    }
    S().sCurrentWindow = 0;
    // Seven windows are the limit. The eighth is refused for that although its size is bad too, so
    // this check comes first.
    for (int i = 0; i < 7; ++i) OpenWindow(Spec(0, 0, 3, 10), "");
    ExpectAssertion([] { OpenWindow(Spec(0, 0, 0, 0), ""); }, "OpenWindow", "sCurrentWindow = 7");
}

TEST_F(WindowTest, NestedWindowsComeBackByteForByte) {
    OpenDesktop(7, 1, "\xB1");
    std::vector<std::vector<uint8_t>> seen;
    const WindowSpec specs[] = {Spec(2, 2, 20, 70, 2), Spec(0, 0, 10, 30, 1), Spec(5, 40, 8, 20, 1)};
    for (const WindowSpec& w : specs) {
        // Saved just before the next window opens, so it includes the button and text drawn on the
        // window below; seen[0] is the desktop.
        seen.push_back(Page(S().sCurrentWindow));
        S().sReadNewKey = 0;
        OpenWindow(w, "Window");
        EXPECT_EQ(S().sReadNewKey, -1);
        ControlEntry button;
        button.type = cCtlButton;
        button.row = static_cast<int16_t>(S().sWindow[S().sCurrentWindow].row + 2);
        button.col = static_cast<int16_t>(S().sWindow[S().sCurrentWindow].col + 2);
        button.lastRow = button.row;
        button.lastCol = static_cast<int16_t>(button.col + 5);
        RegisterControl(button, true);
        PrintText(button.row, button.col, "Button");
    }
    EXPECT_EQ(S().sCurrentWindow, 4);
    // Window w covered page w - 1, whose image is seen[w - 2]: closing window 4 must bring back
    // seen[2].
    for (int w = 4; w >= 2; --w) {
        S().sReadNewKey = 0;
        CloseWindow();
        EXPECT_EQ(S().sReadNewKey, -1);
        EXPECT_EQ(S().sWindow[w].controlCount, 0);
        EXPECT_EQ(S().sWindow[w].activeControl, 1);   // only the count is forgotten
        EXPECT_EQ(platform::VisiblePage(), w - 1);
        EXPECT_EQ(platform::ActivePage(), w - 1);
        EXPECT_EQ(Page(w - 1), seen[static_cast<size_t>(w - 2)]) << "window " << w;
    }
}

TEST_F(WindowTest, MouseCursorComesBackOnlyOverAWindow) {
    OpenDesktop(7, 1, "");
    M().mouse.showCounter = 0;   // on view
    OpenWindow(Spec(3, 3, 5, 10), "");
    EXPECT_EQ(M().mouse.showCounter, 0);
    CloseWindow();
    EXPECT_EQ(M().mouse.showCounter, 0);
    CloseWindow();
    // Closing a window above another keeps the counter at 0; closing the last one hides the
    // cursor.
    EXPECT_EQ(M().mouse.showCounter, -1);
}

TEST_F(WindowTest, PrintFrameDrawsInTheTopWindowsColours) {
    WindowSpec w = Spec(2, 2, 12, 30);
    w.fore = 14;
    w.back = 1;
    OpenWindow(w, "");
    for (int c = 5; c <= 14; ++c) M().Cell(1, 5, c)[0] = 'x';
    // A current colour unlike the window's shows which of the two PrintFrame uses.
    SetColor(2, 2);
    // The sixth argument decides about the inside: 0 leaves it alone, -1 blanks it.
    PrintFrame(4, 4, 4, 12, 1, 0, "Ab");
    EXPECT_EQ(Chars(1, 4, 4, 12), "\xDA Ab " + H(6) + "\xBF");   // left-aligned
    EXPECT_EQ(Chars(1, 5, 4, 12), "\xB3xxxxxxxxxx\xB3");         // inside left as it was
    EXPECT_EQ(Chars(1, 6, 4, 12), "\xB3          \xB3");
    EXPECT_EQ(Chars(1, 7, 4, 12), "\xC0" + H(10) + "\xD9");
    EXPECT_EQ(Attrs(1, 4, 4, 1), "1E");
    EXPECT_EQ(Attrs(1, 5, 5, 1), "1E");   // the untouched cell keeps the window's colours

    // Twelve columns leave 8 characters for a title, so the rest of this one is cut off.
    PrintFrame(4, 4, 4, 12, 2, -1, "Title too long");
    EXPECT_EQ(Chars(1, 4, 4, 12), "\xC9 Title to \xBB");
    EXPECT_EQ(Chars(1, 5, 4, 12), "\xBA          \xBA");
    // The smallest frame accepted, two rows by four columns, is just a top and a bottom line.
    PrintFrame(4, 4, 2, 4, 1, 0, "");
    EXPECT_EQ(Chars(1, 4, 4, 4), "\xDA\xC4\xC4\xBF");
    EXPECT_EQ(Chars(1, 5, 4, 4), "\xC0\xC4\xC4\xD9");
    CloseWindow();

    SetColor(10, 4);   // no window: the current colours
    PrintFrame(1, 1, 2, 4, 1, 0, "");
    EXPECT_EQ(Attrs(0, 1, 1, 4), "4A4A4A4A");
}

TEST_F(WindowTest, PrintFrameChecksInOrder) {
    struct Case { int16_t row, col, rows, cols, border; const char* condition; };
    // Size is checked first, then position, and the border last. Border 0, which OpenWindow
    // accepts, is refused here along with 3.
    const Case cases[] = {
        {0, 0, 1, 3, 0, "rows < 2"}, {0, 0, 2, 3, 0, "cols < 4"},     {0, 0, 2, 4, 0, "row < 1"},
        {24, 0, 3, 4, 0, "lastRow > 25"}, {24, 0, 2, 4, 0, "col < 1"}, {1, 78, 2, 4, 0, "lastCol > 80"},
        {1, 77, 2, 4, 0, "bad border value"}, {1, 77, 2, 4, 3, "bad border value"},
    };
    for (const Case& c : cases)
        ExpectAssertion([&] { PrintFrame(c.row, c.col, c.rows, c.cols, c.border, 0, ""); }, "PrintFrame",
                        c.condition);
}

TEST_F(WindowTest, ActiveControlAndWindowColoursOfTheTopWindow) {
    SetColor(12, 2);
    SetWindowColors();
    EXPECT_EQ(platform::TextAttribute(), 0x2C);   // no window: unchanged
    EXPECT_EQ(ActiveControl(), 0);
    WindowSpec w = Spec(3, 3, 5, 10);
    w.fore = 15;
    w.back = 5;
    OpenWindow(w, "");
    // Set by hand, since no control is registered; ActiveControl reads it from the top window's
    // entry.
    S().sWindow[1].activeControl = 4;
    // Moves the current colour away from the window's, so that the next call has something to
    // change.
    SetColor(1, 1);
    SetWindowColors();
    EXPECT_EQ(platform::TextAttribute(), 0x5F);
    EXPECT_EQ(ActiveControl(), 4);
}

}  // namespace
