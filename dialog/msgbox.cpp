// The message box: a modal window sized to its text lines with one to three
// command buttons chosen by a style; returns the number of the button chosen.
#include <cstdint>
#include <string>

#include "dialog/controls.h"
#include "dialog/state.h"
#include "dialog/window.h"
#include "general/assertion.h"
#include "mouse/mouse.h"
#include "platform/platform.h"

namespace dialog {
namespace {

// Runs a modal choice from start to finish: it checks the arguments, works out the geometry, opens
// the window, prints the text and then calls the buttons in a loop until one reports a press. The
// argument checks come before the window opens and a failed one does not return, so the drawing
// code can rely on a known style and a default button that exists.
[[noreturn]] void Fail(const char* condition) { general::FailAssertion("DIALOG", "MessageBox", condition); }

// With a border, 19 lines plus 6 fill the 25 screen rows; 74 characters plus 6 fill the 80
// columns.
constexpr int16_t cMaxLines = 19;
constexpr int16_t cMaxWidth = 74;

struct StyleLayout {
    int16_t buttons;
    const char* captions[3];
    // Absolute screen columns, not offsets in the box; they fit because the box is centred on the
    // screen.
    int16_t cols[3];
    int16_t minWidth;
};

}  // namespace

int16_t MessageBox(const WindowSpec& win, int16_t style, int16_t defaultButton, const std::string& title,
                   const general::TextList& msg) {
    if (msg.LBound() != 1) Fail("LBOUND(msg$) <> 1");
    int32_t lineCount = msg.UBound();
    if (lineCount > cMaxLines) Fail("lineCount > 19");

    int16_t width = 0;
    for (int32_t i = 1; i <= lineCount; ++i)
        if (msg(i).size() > static_cast<size_t>(width))
            width = msg(i).size() > static_cast<size_t>(cMaxWidth) ? cMaxWidth : static_cast<int16_t>(msg(i).size());

    // With a border and 3 lines, rows is 9 and row is 9; the text then takes rows 11 to 13 and the
    // buttons row 15.
    int16_t rows = static_cast<int16_t>(lineCount + (win.border != 0 ? 6 : 5));
    int16_t row = static_cast<int16_t>((25 - rows) / 2 + 1);
    int16_t buttonRow = static_cast<int16_t>(row + lineCount + 3);

    StyleLayout layout{};
    switch (style) {
        case cMbOk:
            if (defaultButton != 1) Fail("style = cMbOk, default <> 1");
            layout = {1, {"    OK    "}, {35}, 29};
            break;
        case cMbOkCancel:
            if (defaultButton != 1 && defaultButton != 2)
                Fail("style = cMbOkCancel, (default <> 1) AND (default <> 2)");
            layout = {2, {"    OK    ", "  Cancel  "}, {28, 42}, 31};
            break;
        case cMbRetryCancel:
            if (defaultButton != 1 && defaultButton != 2)
                Fail("style = cMbRetryCancel, (default <> 1) AND (default <> 2)");
            layout = {2, {"  &Retry  ", "  Cancel  "}, {29, 42}, 30};
            break;
        case cMbYesNo:
            if (defaultButton != 1 && defaultButton != 2)
                Fail("style = cMbYesNo, (default <> 1) AND (default <> 2)");
            layout = {2, {"   &Yes   ", "   &No   "}, {29, 42}, 30};
            break;
        case cMbYesNoCancel:
            if (defaultButton < 1 || defaultButton > 3)
                Fail("style = cMbYesNoCancel, (default < 1) OR (default > 3)");
            layout = {3, {"   &Yes   ", "    &No    ", "  Cancel  "}, {22, 35, 49}, 40};
            break;
        default:
            Fail("bad style value");
    }

    // Entries past layout.buttons keep row 0, which the button loop takes as "not in use".
    CommandButton button[3]{};
    for (int b = 0; b < layout.buttons; ++b) {
        button[b].row = buttonRow;
        button[b].col = layout.cols[b];
    }
    button[layout.buttons - 1].cancel = -1;
    // Short texts must not shrink the box below the span of its fixed button columns.
    if (width < layout.minWidth) width = layout.minWidth;

    WindowSpec box = win;
    box.rows = rows;
    box.cols = static_cast<int16_t>(width + 6);
    box.row = row;
    box.col = static_cast<int16_t>((80 - box.cols) / 2 + 1);
    OpenWindow(box, title);

    HideCursor();
    SetWindowColors();
    for (int32_t i = 1; i <= lineCount; ++i) {
        int16_t lineRow = static_cast<int16_t>(row + i + 1);
        int16_t lineCol = static_cast<int16_t>(box.col + 3);
        mouse::HideMouseCursorIf(lineRow, lineCol, 1, width);
        platform::Locate(lineRow, lineCol);
        // A line longer than 74 characters is cut here, as width never exceeds cMaxWidth.
        platform::PrintText(msg(i).substr(0, static_cast<size_t>(width)));
    }
    mouse::ShowMouseCursor();

    // The default button runs first, so it registers first and takes the
    // focus; the others follow it in cyclic order.
    int16_t result = 0;
    while (result == 0) {
        for (int n = 0; n < 3; ++n) {
            // With default 2 and two buttons, b runs 1, 2, 0, and the unused 2 is skipped.
            int b = (defaultButton - 1 + n) % 3;
            if (button[b].row == 0) continue;
            CpCommandButton(button[b], layout.captions[b]);
        }
        // Looks at the buttons only after each has had its turn; if several are pressed, the
        // lowest number wins.
        for (int b = 0; b < 3 && result == 0; ++b)
            if (button[b].pressed != 0) result = static_cast<int16_t>(b + 1);
    }

    CloseWindow();
    return result;
}

}  // namespace dialog
