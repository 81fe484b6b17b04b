// Window text output: the desktop, status texts in the top window, and the
// output screen on page 0 underneath every window.
#include <string>

#include "dialog/state.h"
#include "dialog/window.h"
#include "mouse/mouse.h"
#include "platform/platform.h"

namespace dialog {

void OpenDesktop(int16_t fore, int16_t back, const std::string& fill) {
    WindowSpec win;
    win.row = 1;
    win.col = 1;
    win.rows = 25;
    win.cols = 80;
    win.fore = fore;
    win.back = back;
    OpenWindow(win, "");
    char ch = fill.empty() ? ' ' : fill[0];
    SetColor(fore, back);
    HideCursor();
    mouse::HideMouseCursor();
    const std::string line(80, ch);
    for (int16_t r = 1; r <= 25; ++r) {
        platform::Locate(r, 1);
        platform::PrintText(line);   // row 25, column 80 does not scroll
    }
    mouse::ShowMouseCursor();
    Dialog().sReadNewKey = -1;
}

void PrintText(int16_t row, int16_t col, const std::string& text) {
    SetWindowColors();
    HideCursor();
    platform::Locate(row, col);
    mouse::HideMouseCursorIf(row, col, 1, static_cast<int16_t>(text.size()));
    platform::PrintText(text);
    mouse::ShowMouseCursor();
}

void PrintOutput(const std::string& text) {
    DialogModuleState& s = Dialog();
    mouse::HideMouseCursor();
    platform::SetPages(0, -1);
    if (s.sOutputRow == 0) {
        platform::ClearPage();
        s.sOutputRow = 1;
        s.sOutputCol = 1;
        s.sOutputScreen = -1;
    }
    platform::Locate(s.sOutputRow, s.sOutputCol);
    platform::PrintText(text);
    platform::PrintLineBreak();
    s.sOutputRow = static_cast<int16_t>(platform::CursorRow());
    s.sOutputCol = static_cast<int16_t>(platform::CursorCol());
    // While the user looks at the output screen it stays on view; the event
    // loop switches back on F4 or Esc.
    if (s.sShowingOutput != 0)
        platform::SetPages(0, 0);
    else
        platform::SetPages(s.sCurrentWindow, s.sCurrentWindow);
    mouse::ShowMouseCursor();
}

}  // namespace dialog
