// Screen set-up, colours and attributes: the lowest drawing layer of the
// toolkit. Recolouring and read-back go straight to display memory of the
// top window's page.
#include <string>

#include "dialog/state.h"
#include "dialog/window.h"
#include "general/assertion.h"
#include "general/environment.h"
#include "general/helpers.h"
#include "platform/platform.h"

namespace dialog {
namespace {

const char* const cModule = "DIALOG";
const char* const cForeText = "fore < 0 OR fore > cHiWhite AND fore <> cBlack";
const char* const cBackText = "back < 0 OR back > cHiWhite AND back <> cBlack";

bool BadColor(int16_t c) { return c != cBlack && (c < 0 || c > cHiWhite); }

// B000h on a VGA driving a monochrome display (video mode 7), else B800h.
uint16_t CurrentVideoSegment() {
    return general::ReadFarByte(0x40, 0x49) == 7 ? 0xB000 : 0xB800;
}

// Offset of the character byte of (row, col) on the top window's page.
// Arithmetic is 16-bit as on the target; page 7 row 25 col 80 is 32766.
uint16_t CellOffset(int16_t row, int16_t col) {
    return static_cast<uint16_t>(4096u * static_cast<uint16_t>(Dialog().sCurrentWindow) +
                                 160u * static_cast<uint16_t>(row - 1) +
                                 2u * static_cast<uint16_t>(col - 1));
}

}  // namespace

void InitScreen() {
    if (general::VgaPresent() != -1) {
        platform::PrintLineBreak();
        platform::PrintText("This program requires a VGA compatible display adapter.");
        platform::PrintLineBreak();
        platform::EndProgram(platform::cExitNoVga);
    }
    platform::SetTextMode();
    platform::SetPages(0, 0);
    DisableBlink();
    Dialog().sScreenReady = -1;
}

void DisableBlink() {
    platform::Registers r;
    r.ax = 0x1003;
    r.bx = 0x0000;
    platform::Interrupt(0x10, r);
}

void SetColor(int16_t fore, int16_t back) {
    if (Dialog().sScreenReady != -1) InitScreen();
    int16_t f = fore == cBlack ? 0 : fore;
    int16_t b = back == cBlack ? 0 : back;
    if (f < 0 || f > cHiWhite) general::FailAssertion(cModule, "SetColor", cForeText);
    if (b < 0 || b > cHiWhite) general::FailAssertion(cModule, "SetColor", cBackText);
    int16_t attribute = b;
    general::ShiftLeft(attribute, 4);
    platform::SetTextAttribute(static_cast<uint8_t>(attribute | f));
}

void SetAttribute(int16_t row, int16_t col, int16_t rows, int16_t cols, int16_t fore, int16_t back) {
    if (BadColor(fore)) general::FailAssertion(cModule, "SetAttribute", cForeText);
    if (BadColor(back)) general::FailAssertion(cModule, "SetAttribute", cBackText);
    // Wider than 16 bits, so a huge count cannot wrap back into range.
    const int32_t lastRow = int32_t{row} + rows - 1;
    const int32_t lastCol = int32_t{col} + cols - 1;
    if (row < 1) general::FailAssertion(cModule, "SetAttribute", "row < 1");
    if (lastRow > 25) general::FailAssertion(cModule, "SetAttribute", "lastRow > 25");
    if (col < 1) general::FailAssertion(cModule, "SetAttribute", "col < 1");
    if (lastCol > 80) general::FailAssertion(cModule, "SetAttribute", "lastCol > 80");

    DialogModuleState& s = Dialog();
    if (s.videoSegment == 0) s.videoSegment = CurrentVideoSegment();
    int16_t f = fore == cBlack ? 0 : fore;
    int16_t b = back == cBlack ? 0 : back;
    general::ShiftLeft(b, 4);
    auto attribute = static_cast<uint8_t>(b | f);
    for (int16_t r = row; r <= lastRow; ++r)
        for (int16_t c = col; c <= lastCol; ++c)
            platform::PokeByte(s.videoSegment, static_cast<uint16_t>(CellOffset(r, c) + 1), attribute);
}

int16_t ScreenChar(int16_t row, int16_t col) {
    return static_cast<int16_t>(platform::PeekByte(CurrentVideoSegment(), CellOffset(row, col)));
}

int16_t ScreenAttr(int16_t row, int16_t col) {
    return static_cast<int16_t>(
        platform::PeekByte(CurrentVideoSegment(), static_cast<uint16_t>(CellOffset(row, col) + 1)));
}

void HideCursor() { platform::SetCursorVisible(false); }

void ShowCursor() {
    // Overwrite shows a full block, insert a thin bar at the bottom of the cell.
    if (Dialog().sOverwriteMode == -1)
        platform::SetCursorShape(0, 7);
    else
        platform::SetCursorShape(7, 8);
    platform::SetCursorVisible(true);
}

}  // namespace dialog
