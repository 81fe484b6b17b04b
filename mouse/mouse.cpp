// Mouse services in text cells over the mouse driver (INT 33h), whose grid
// has 8 units per cell in both directions. Without a driver every operation
// does nothing and the mouse reads as row 0, column 0, no button down.
#include "mouse/mouse.h"

#include "general/assertion.h"
#include "general/helpers.h"
#include "platform/platform.h"

namespace mouse {
namespace {

constexpr uint8_t cIret = 0xCF;

void CallDriver(platform::Registers& r) { platform::Interrupt(0x33, r); }

void EnsureInit() {
    if (MouseModule().sMouseReady != -1) MouseInit();
}

bool Present() { return MouseModule().sMousePresent != 0; }

// Text mode with 80 columns, as the screen set-up makes it; a screen that
// is already in it is left alone (its pages keep their content).
void EnsureTextMode80() {
    const int16_t mode = general::ReadFarByte(0x40, 0x49);
    const int16_t columns = general::ReadFarByte(0x40, 0x4A);
    const bool text80 = mode == 2 || mode == 3 || mode == 7;
    if (!text80 || columns != 80) platform::SetTextMode();
}

}  // namespace

void MouseInit() {
    MouseModuleState& s = MouseModule();
    EnsureTextMode80();
    s.sMouseReady = -1;
    const int32_t vector = general::ReadFarLong(0, 0x33 * 4);
    const int16_t segment = general::HiWord(vector);
    const int16_t offset = general::LoWord(vector);
    const int16_t firstByte = general::ReadFarByte(segment, offset);
    // A null vector or one that leads to a bare IRET: nobody is there to
    // answer, and calling it would only return what was passed in.
    if ((segment == 0 && offset == 0) || firstByte == cIret) return;
    platform::Registers r;
    r.ax = 0x0000;   // reset driver and read status
    CallDriver(r);
    s.sMousePresent = static_cast<int16_t>(r.ax);
}

void GetMouseState(int16_t& row, int16_t& col, int16_t& leftButton, int16_t& rightButton) {
    EnsureInit();
    if (!Present()) {
        row = 0;
        col = 0;
        leftButton = 0;
        rightButton = 0;
        return;
    }
    platform::Registers r;
    r.ax = 0x0003;   // position and buttons
    CallDriver(r);
    row = static_cast<int16_t>(static_cast<int16_t>(r.dx) / 8 + 1);
    col = static_cast<int16_t>(static_cast<int16_t>(r.cx) / 8 + 1);
    leftButton = (r.bx & 1) != 0 ? -1 : 0;
    rightButton = (r.bx & 2) != 0 ? -1 : 0;
}

void HideMouseCursor() {
    EnsureInit();
    if (!Present()) return;
    platform::Registers r;
    r.ax = 0x0002;
    CallDriver(r);
}

void ShowMouseCursor() {
    EnsureInit();
    if (!Present()) return;
    platform::Registers r;
    r.ax = 0x0001;
    CallDriver(r);
}

void HideMouseCursorIf(int16_t row, int16_t col, int16_t rows, int16_t cols) {
    // Worked out wider than 16 bits, so a huge count cannot wrap into range.
    const int32_t lastRow = int32_t{row} + rows - 1;
    const int32_t lastCol = int32_t{col} + cols - 1;
    if (row < 1) general::FailAssertion("MOUSE", "HideMouseCursorIf", "row < 1");
    if (lastRow > 25) general::FailAssertion("MOUSE", "HideMouseCursorIf", "lastRow > 25");
    if (col < 1) general::FailAssertion("MOUSE", "HideMouseCursorIf", "col < 1");
    if (lastCol > 80) general::FailAssertion("MOUSE", "HideMouseCursorIf", "lastCol > 80");
    int16_t mouseRow = 0, mouseCol = 0, left = 0, right = 0;
    GetMouseState(mouseRow, mouseCol, left, right);
    if (row <= mouseRow && mouseRow <= lastRow && col <= mouseCol && mouseCol <= lastCol) HideMouseCursor();
}

void SetMousePosition(int16_t row, int16_t col) {
    EnsureInit();
    if (row < 1 || row > 25) general::FailAssertion("MOUSE", "SetMousePosition", "row < 1 OR row > 25");
    if (col < 1 || col > 80) general::FailAssertion("MOUSE", "SetMousePosition", "col < 1 OR col > 80");
    if (!Present()) return;
    platform::Registers r;
    r.ax = 0x0004;
    r.cx = static_cast<uint16_t>((col - 1) * 8);
    r.dx = static_cast<uint16_t>((row - 1) * 8);
    CallDriver(r);
}

void SetMouseTextCursor(int16_t screenMask, int16_t cursorMask) {
    EnsureInit();
    if (!Present()) return;
    ShowMouseCursor();
    platform::Registers r;
    r.ax = 0x000A;   // define text cursor
    r.bx = 0;        // software cursor
    r.cx = static_cast<uint16_t>(screenMask);
    r.dx = static_cast<uint16_t>(cursorMask);
    CallDriver(r);
}

}  // namespace mouse
