// The window stack: window w lives on display page w, which starts as a
// copy of page w - 1. Opening draws on the new page while the old one is on
// view; closing just switches back one page.
#include <string>

#include "dialog/controls.h"
#include "dialog/state.h"
#include "dialog/window.h"
#include "general/assertion.h"
#include "mouse/mouse.h"
#include "platform/platform.h"

namespace dialog {
namespace {

// Manages up to seven stacked windows by giving each its own display page, and draws the frames
// and shadows they need. Opening copies the page below, dims what the copy shows of the older
// window, paints the new window over it and only then flips the view. Since the older page is
// never drawn on meanwhile, closing needs no repaint, only a flip back. The colours and position
// kept for each window serve later drawing, and the dimming when another window opens above it.
const char* const cModule = "DIALOG";

struct FrameChars {
    char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// A window without a border still gets frame cells, drawn as spaces, so its inner area is the same
// size with any border.
constexpr FrameChars cBlankFrame{' ', ' ', ' ', ' ', ' ', ' '};
constexpr FrameChars cSingleFrame{'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
constexpr FrameChars cDoubleFrame{'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};

// A count of zero or less gives an empty string; converted to an unsigned size, a negative one
// would become enormous.
std::string Repeat(char ch, int16_t count) {
    return count > 0 ? std::string(static_cast<size_t>(count), ch) : std::string();
}

void Write(const std::string& text) { platform::PrintText(text); }

// Takes the focus and hot-key marks off the window that a new one covers,
// on the new window's page only.
void DimWindowBelow(int16_t old) {
    DialogModuleState& s = Dialog();
    // The positions come from the old window, but the drawing goes to the new page, which already
    // holds the copy. Nothing has to be undone later, as the old page keeps its marks.
    const WindowState& below = s.sWindow[old];
    if (below.titleBar != 0) SetAttribute(below.row, below.col, 1, below.cols, below.fore, below.back);
    // Control slots count from 1, so slot 0 is never read.
    for (int16_t i = 1; i <= below.controlCount && i <= cMaxControls; ++i) {
        const ControlEntry& e = s.sControl[old][i];
        // Both columns belong to the control: 6 to 15 makes 10 columns.
        auto cols = static_cast<int16_t>(e.lastCol - e.col + 1);
        switch (e.type) {
            case cCtlButton:
                SetAttribute(e.row, e.col, 1, cols, 7, 15);
                break;
            case cCtlCheckBox:
            case cCtlLabel:
            case cCtlOptionButton:
                SetAttribute(e.row, e.col, 1, cols, below.fore, below.back);
                break;
            // Other types, text boxes among them, keep the look they were copied with.
            default:
                break;
        }
    }
}

}  // namespace

void OpenWindow(const WindowSpec& win, const std::string& title) {
    DialogModuleState& s = Dialog();
    if (s.sScreenReady != -1) InitScreen();
    // The new window takes page sCurrentWindow + 1, so 7 is the last one possible; page 0 is what
    // shows when no window is open.
    if (s.sCurrentWindow == 7) general::FailAssertion(cModule, "OpenWindow", "sCurrentWindow = 7");
    if (win.rows < 1) general::FailAssertion(cModule, "OpenWindow", "win.rows < 1");
    // The two corners and the blanks on either side of the title take four columns, and the
    // lengths below subtract them.
    if (win.cols < 4) general::FailAssertion(cModule, "OpenWindow", "win.cols < 4");

    int16_t old = s.sCurrentWindow;
    int16_t w = static_cast<int16_t>(old + 1);
    s.sCurrentWindow = w;

    // A position of 0 means centred. 22 rows start at 13 - 11 = 2 and end at 23; 76 columns start
    // at 41 - 38 = 3 and end at 78.
    int16_t row = win.row != 0 ? win.row : static_cast<int16_t>(13 - win.rows / 2);
    int16_t col = win.col != 0 ? win.col : static_cast<int16_t>(41 - win.cols / 2);
    // Checked wider than 16 bits, so a huge size cannot wrap back into range.
    if (row < 1) general::FailAssertion(cModule, "OpenWindow", "row < 1");
    if (int32_t{row} + win.rows - 1 > 25) general::FailAssertion(cModule, "OpenWindow", "lastRow > 25");
    if (col < 1) general::FailAssertion(cModule, "OpenWindow", "col < 1");
    if (int32_t{col} + win.cols - 1 > 80) general::FailAssertion(cModule, "OpenWindow", "lastCol > 80");
    const auto lastRow = static_cast<int16_t>(row + win.rows - 1);
    const auto lastCol = static_cast<int16_t>(col + win.cols - 1);

    // The slot may hold values of an earlier window at this depth, so every field is set anew.
    WindowState& e = s.sWindow[w];
    e.row = row;
    e.col = col;
    e.rows = win.rows;
    e.cols = win.cols;
    // 0 selects the default colour, so a caller who wants black must pass cBlack.
    e.fore = win.fore != 0 ? win.fore : cBlack;
    e.back = win.back != 0 ? win.back : int16_t{7};
    e.titleBar = win.titleBar;
    e.activeControl = 0;
    e.controlCount = 0;
    int16_t titleFore = win.titleFore != 0 ? win.titleFore : cBlack;
    int16_t titleBack = win.titleBack != 0 ? win.titleBack : cHiWhite;

    // Draw on the new page while the old one stays on view; the mouse mark
    // must not be copied along.
    platform::SetPages(w, old);
    mouse::HideMouseCursor();
    platform::CopyPage(old, w);

    // Must follow the page copy, which would otherwise overwrite the dimming. The first window has
    // none below it.
    if (win.noDimming != -1 && w != 1) DimWindowBelow(old);

    std::string text = title.substr(0, static_cast<size_t>(win.cols - 4));
    FrameChars f{};
    switch (win.border) {
        case 0: f = cBlankFrame; break;
        case 1: f = cSingleFrame; break;
        case 2: f = cDoubleFrame; break;
        default: general::FailAssertion(cModule, "OpenWindow", "bad win.border value");
    }

    HideCursor();
    platform::Locate(row, col);
    auto length = static_cast<int16_t>(text.size());
    // The title is centred, and an odd column goes to the right. With 20 columns and a title of 5,
    // left is 11 / 2 = 5 and right is 6; with corners and blanks that makes 20 again.
    auto left = static_cast<int16_t>((win.cols - length - 4) / 2);
    auto right = static_cast<int16_t>(win.cols - length - left - 4);
    if (win.titleBar != 0) {
        // The bar's frame characters are drawn in its own colour, so they show
        // only once the window is dimmed and the bar turns into a frame line.
        SetColor(titleBack, titleBack);
        Write(f.topLeft + Repeat(f.horizontal, left));
        SetColor(titleFore, titleBack);
        Write(" " + text + " ");
        SetColor(titleBack, titleBack);
        Write(Repeat(f.horizontal, right) + f.topRight);
        // The bar left its own colours set; the rest of the frame needs the window's.
        SetColor(e.fore, e.back);
    } else {
        SetColor(e.fore, e.back);
        if (!text.empty())
            Write(f.topLeft + Repeat(f.horizontal, left) + " " + text + " " + Repeat(f.horizontal, right) +
                  f.topRight);
        else
            Write(f.topLeft + Repeat(f.horizontal, static_cast<int16_t>(win.cols - 2)) + f.topRight);
    }
    std::string middle = f.vertical + Repeat(' ', static_cast<int16_t>(win.cols - 2)) + f.vertical;
    for (int16_t r = static_cast<int16_t>(row + 1); r <= lastRow - 1; ++r) {
        platform::Locate(r, col);
        Write(middle);
    }
    // A window of one row gets its bottom line over the top one.
    platform::Locate(lastRow, col);
    Write(f.bottomLeft + Repeat(f.horizontal, static_cast<int16_t>(win.cols - 2)) + f.bottomRight);

    // The shadow needs one row below and two columns to the right, and is left out entirely when
    // either is lacking. A window in rows 2 to 23 and columns 3 to 78 just fits: its shadow covers
    // columns 79 and 80 and row 24.
    if (win.noShadow == 0 && lastRow < 25 && lastCol < 79) {
        Shadow(static_cast<int16_t>(row + 1), static_cast<int16_t>(lastCol + 1), win.rows, 2);
        Shadow(static_cast<int16_t>(lastRow + 1), static_cast<int16_t>(col + 2), 1,
               static_cast<int16_t>(win.cols - 2));
    }

    // The window is complete, so drawing and view both move to its page.
    platform::SetPages(w, w);
    mouse::ShowMouseCursor();
    s.sReadNewKey = -1;
}

void CloseWindow() {
    DialogModuleState& s = Dialog();
    if (s.sCurrentWindow < 1) general::FailAssertion(cModule, "CloseWindow", "sCurrentWindow < 1");
    // This must come before the count goes down, while the closing window is still the top one.
    TopWindow().controlCount = 0;
    s.sCurrentWindow = static_cast<int16_t>(s.sCurrentWindow - 1);
    mouse::HideMouseCursor();
    platform::SetPages(s.sCurrentWindow, s.sCurrentWindow);
    // With no window left the mouse mark stays hidden.
    if (s.sCurrentWindow != 0) mouse::ShowMouseCursor();
    s.sReadNewKey = -1;
}

// Draws a frame on the current page in the top window's colours without opening a window. Unlike a
// window it needs two rows, has no blank border, and sets the title right after the corner instead
// of centring it.
void PrintFrame(int16_t row, int16_t col, int16_t rows, int16_t cols, int16_t border, int16_t fill,
                const std::string& title) {
    if (rows < 2) general::FailAssertion(cModule, "PrintFrame", "rows < 2");
    if (cols < 4) general::FailAssertion(cModule, "PrintFrame", "cols < 4");
    if (row < 1) general::FailAssertion(cModule, "PrintFrame", "row < 1");
    if (row + rows - 1 > 25) general::FailAssertion(cModule, "PrintFrame", "lastRow > 25");
    if (col < 1) general::FailAssertion(cModule, "PrintFrame", "col < 1");
    if (col + cols - 1 > 80) general::FailAssertion(cModule, "PrintFrame", "lastCol > 80");

    std::string text = title.substr(0, static_cast<size_t>(cols - 4));
    FrameChars f{};
    switch (border) {
        case 1: f = cSingleFrame; break;
        case 2: f = cDoubleFrame; break;
        default: general::FailAssertion(cModule, "PrintFrame", "bad border value");
    }
    SetWindowColors();
    HideCursor();
    platform::Locate(row, col);
    mouse::HideMouseCursor();

    auto length = static_cast<int16_t>(text.size());
    // With 20 columns and a title of 5 the parts are 1 + 7 + 11 + 1 = 20.
    if (!text.empty())
        Write(f.topLeft + (" " + text + " ") + Repeat(f.horizontal, static_cast<int16_t>(cols - length - 4)) +
              f.topRight);
    else
        Write(f.topLeft + Repeat(f.horizontal, static_cast<int16_t>(cols - 2)) + f.topRight);
    auto lastRow = static_cast<int16_t>(row + rows - 1);
    auto lastCol = static_cast<int16_t>(col + cols - 1);
    for (int16_t r = static_cast<int16_t>(row + 1); r <= lastRow - 1; ++r) {
        platform::Locate(r, col);
        // Without fill only the two side cells of a row are written, so whatever is already inside
        // the frame stays.
        if (fill != 0) {
            Write(f.vertical + Repeat(' ', static_cast<int16_t>(cols - 2)) + f.vertical);
        } else {
            Write(std::string(1, f.vertical));
            platform::Locate(r, lastCol);
            Write(std::string(1, f.vertical));
        }
    }
    platform::Locate(lastRow, col);
    Write(f.bottomLeft + Repeat(f.horizontal, static_cast<int16_t>(cols - 2)) + f.bottomRight);
    mouse::ShowMouseCursor();
}

// Darkens an area by reading each cell back and printing the same character in shadow colours. The
// whole area must lie on the screen, and the last colours used stay set on return.
void Shadow(int16_t row, int16_t col, int16_t rows, int16_t cols) {
    if (row < 1) general::FailAssertion(cModule, "Shadow", "row < 1");
    if (row + rows - 1 > 25) general::FailAssertion(cModule, "Shadow", "lastRow > 25");
    if (col < 1) general::FailAssertion(cModule, "Shadow", "col < 1");
    if (col + cols - 1 > 80) general::FailAssertion(cModule, "Shadow", "lastCol > 80");
    for (int16_t r = row; r <= row + rows - 1; ++r)
        for (int16_t c = col; c <= col + cols - 1; ++c) {
            auto ch = static_cast<char>(ScreenChar(r, c));
            // The low four bits are the foreground, the rest the background. 112 splits into 0 on
            // 7, which is dark on light; 23 splits into 7 on 1 and takes the other branch.
            int16_t a = ScreenAttr(r, c);
            // Dark-on-light stays dark-on-light, light-on-dark stays light-on-dark.
            if (a % 16 < a / 16)
                SetColor(cBlack, 8);
            else
                SetColor(8, cBlack);
            HideCursor();
            platform::Locate(r, c);
            Write(std::string(1, ch));
        }
}

int16_t ActiveControl() { return TopWindow().activeControl; }

void SetWindowColors() {
    if (Dialog().sCurrentWindow != 0) SetColor(TopWindow().fore, TopWindow().back);
}

}  // namespace dialog
