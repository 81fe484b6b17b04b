// The progress box: a three-row frame in the top window with a bar of full
// blocks that grows with the percentage, and the percentage in its middle,
// shown inverse where the bar has reached it.
#include <string>

#include "dialog/state.h"
#include "dialog/window.h"
#include "general/assertion.h"
#include "mouse/mouse.h"
#include "platform/platform.h"

namespace dialog {
namespace {

// Draws a progress bar over a series of calls that share their geometry through the module state.
// A call with 0 percent must come first: it checks the position, stores the bar's columns and
// draws the frame. Later calls paint from the stored values and ignore the row, col and cols
// passed to them.
void Fail(const char* condition) { general::FailAssertion("DIALOG", "ProgressBox", condition); }

// Always four characters, right-aligned: "  0%", " 42%", "100%".
std::string PercentText(int16_t percent) {
    // The padding makes at least five characters, so taking the last four works for one to three
    // digits.
    std::string s = "   " + std::to_string(percent) + "%";
    return s.substr(s.size() - 4);
}

}  // namespace

void ProgressBox(int16_t row, int16_t col, int16_t cols, int16_t percent) {
    DialogModuleState& d = Dialog();
    DialogModuleState::Progress& p = d.progress;
    std::string text = PercentText(percent);

    if (percent == 0) {
        // Column 0 asks for centring: 30 columns start at 26 and end at 55.
        if (col == 0) col = static_cast<int16_t>(41 - cols / 2);
        if (d.sCurrentWindow < 1) Fail("sCurrentWindow < 1");
        // At 6 columns the four-character text just fits between the frame's sides.
        if (cols < 6) Fail("cols < 6");
        if (row < 1) Fail("row < 1");
        if (row > 23) Fail("row > 23");
        if (col < 1) Fail("col < 1");
        if (col + cols > 81) Fail("col + cols > 81");
        p.barRow = static_cast<int16_t>(row + 1);
        p.barWidth = static_cast<int16_t>(cols - 4);
        p.barFirst = static_cast<int16_t>(col + 2);
        p.barLast = static_cast<int16_t>(col + cols - 3);
        p.textCol = static_cast<int16_t>(col + cols / 2 - 2);
        PrintFrame(row, col, 3, cols, 1, -1, "");
        HideCursor();
        platform::Locate(p.barRow, p.textCol);
        mouse::HideMouseCursor();
        platform::PrintText(text);
        p.started = -1;
        mouse::ShowMouseCursor();
        return;
    }
    if (percent < 0 || percent > 100) Fail("bad percent value");
    if (p.started != -1) Fail("is first call and percent <> 0");

    // The last filled column, inclusive: with barFirst 28 and barWidth 26, 50 percent gives 41. At
    // 100 percent it is one past barLast, so the last loop is also bounded by barLast.
    int16_t fillTo = static_cast<int16_t>(percent * p.barWidth / 100 + p.barFirst);
    const WindowState& w = TopWindow();
    SetWindowColors();
    HideCursor();
    mouse::HideMouseCursorIf(p.barRow, p.barFirst, 1, p.barWidth);
    for (int16_t g = p.barFirst; g <= p.textCol - 1; ++g) {
        if (g > fillTo) break;
        platform::Locate(p.barRow, g);
        platform::PrintText("\xDB");
    }
    for (int16_t g = p.textCol; g <= p.textCol + 3; ++g) {
        platform::Locate(p.barRow, g);
        std::string ch = text.substr(static_cast<size_t>(g - p.textCol), 1);
        if (g <= fillTo) {
            // Swapped colours keep the digits readable inside the bar; they are reset at once for
            // the cells beyond it.
            SetColor(w.back, w.fore);
            platform::PrintText(ch);
            SetWindowColors();
        } else {
            platform::PrintText(ch);
        }
    }
    for (int16_t g = static_cast<int16_t>(p.textCol + 4); g <= p.barLast; ++g) {
        if (g > fillTo) break;
        platform::Locate(p.barRow, g);
        platform::PrintText("\xDB");
    }
    mouse::ShowMouseCursor();
}

}  // namespace dialog
