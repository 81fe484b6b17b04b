// The control table, registration, focus and the shared polled event: every
// control of the top window calls PollEvent once per pass; a key is offered
// once to every control and a left-button press belongs to the control it
// began on.
#include <cstdlib>
#include <string>

#include "dialog/controls.h"
#include "dialog/state.h"
#include "dialog/window.h"
#include "general/assertion.h"
#include "general/keyboard.h"
#include "mouse/mouse.h"
#include "platform/platform.h"

namespace dialog {
namespace {

const char* const cModule = "DIALOG";
constexpr int16_t cKeyEsc = 27;
constexpr int16_t cKeyF4 = 318;

// Entry `index` of the current window; numbers outside the table read as an
// empty entry instead of running off it.
const ControlEntry& EntryAt(int16_t index) {
    static const ControlEntry none{};
    if (index < 0 || index > cMaxControls) return none;
    return Dialog().sControl[Dialog().sCurrentWindow][index];
}

bool CannotTakeFocus(int16_t type) { return type == cCtlButtonOff || type == cCtlLabel; }

bool HitsControl(const ControlEntry& e, int16_t mouseRow, int16_t mouseCol) {
    if (e.type == cCtlListBox || e.type == cCtlListBoxSearch) {
        // Only the text columns and the scroll bar: not the frame, not the
        // blank column beside it.
        return e.row < mouseRow && mouseRow < e.lastRow &&
               ((e.scrollBar != 0 && mouseCol == e.lastCol) || (e.col + 1 < mouseCol && mouseCol < e.lastCol - 1));
    }
    return e.row <= mouseRow && mouseRow <= e.lastRow && e.col <= mouseCol && mouseCol <= e.lastCol;
}

void ShowPage(int16_t page) {
    mouse::HideMouseCursor();
    platform::SetPages(page, page);
    mouse::ShowMouseCursor();
}

// One spatial step from `control` (directions 3 up, 4 down, 5 left, 6
// right); the current focus when there is no candidate.
int16_t SpatialTarget(int16_t control, int16_t direction) {
    const WindowState& win = TopWindow();
    const ControlEntry& ref = EntryAt(control);
    const bool vertical = direction == 3 || direction == 4;
    int16_t aligned = 0, alignedDist = 0;
    int16_t overlap = 0, overlapDist = 0;
    int16_t other = 0, otherWeight = 0;
    for (int16_t i = 1; i <= win.controlCount && i <= cMaxControls; ++i) {
        const ControlEntry& e = EntryAt(i);
        if (CannotTakeFocus(e.type)) continue;
        bool beyond = false;
        switch (direction) {
            case 3: beyond = e.row < ref.row; break;
            case 4: beyond = e.row > ref.row; break;
            case 5: beyond = e.col < ref.col; break;
            default: beyond = e.col > ref.col; break;
        }
        if (!beyond) continue;
        int16_t rowDiff = static_cast<int16_t>(std::abs(e.row - ref.row));
        int16_t colDiff = static_cast<int16_t>(std::abs(e.col - ref.col));
        int16_t primary = vertical ? rowDiff : colDiff;
        int16_t cross = vertical ? colDiff : rowDiff;
        bool covers = vertical ? (e.col <= ref.col && ref.col <= e.lastCol)
                               : (e.row <= ref.row && ref.row <= e.lastRow);
        if (cross == 0) {
            if (aligned == 0 || primary < alignedDist) aligned = i, alignedDist = primary;
        } else if (covers) {
            if (overlap == 0 || primary < overlapDist) overlap = i, overlapDist = primary;
        } else {
            int32_t weight32 = (int32_t{colDiff} * 4700) / 20 + (int32_t{rowDiff} * 14100) / 25;
            auto weight = static_cast<int16_t>(weight32);
            if (other == 0 || weight < otherWeight) other = i, otherWeight = weight;
        }
    }
    if (aligned != 0) return aligned;
    if (overlap != 0) return overlap;
    if (other != 0) return other;
    return win.activeControl;
}

}  // namespace

int16_t RegisterControl(const ControlEntry& entry, bool takesFocus) {
    DialogModuleState& s = Dialog();
    if (s.sCurrentWindow < 1) general::FailAssertion(cModule, "RegisterControl", "sCurrentWindow < 1");
    WindowState& win = TopWindow();
    // The table holds 20 controls per window; a 21st would run off it.
    if (win.controlCount >= cMaxControls)
        general::FailAssertion(cModule, "RegisterControl", "controlCount = 20");
    win.controlCount = static_cast<int16_t>(win.controlCount + 1);
    int16_t index = win.controlCount;
    s.sControl[s.sCurrentWindow][index] = entry;
    if (win.activeControl == 0 && takesFocus) SetActiveControl(index, 0);
    return index;
}

ControlEntry& CurrentEntry(int16_t index) {
    if (index < 1 || index > cMaxControls)
        general::FailAssertion(cModule, "CurrentEntry", "index < 1 OR index > 20");
    return Dialog().sControl[Dialog().sCurrentWindow][index];
}

void PollEvent(std::string& keyText, int16_t& keyCode, int16_t& mouseRow, int16_t& mouseCol,
               int16_t& mouseDown, int16_t& spare, int16_t callerIndex) {
    (void)spare;
    DialogModuleState& s = Dialog();

    // While the output screen is on view only F4 or Esc count, and that key
    // goes back to the dialog without reaching a control.
    if (s.sOutputScreen != 0 && s.sShowingOutput != 0) {
        std::string text;
        int16_t code = 0;
        general::GetKey(text, code);
        if (code != cKeyF4 && code != cKeyEsc) return;
        ShowPage(s.sCurrentWindow);
        s.sShowingOutput = 0;
    }

    int16_t rightButton = 0;
    mouse::GetMouseState(mouseRow, mouseCol, mouseDown, rightButton);

    if (mouseDown != 0 && s.sButtonWasDown == 0) {
        const WindowState& win = TopWindow();
        bool hit = false;
        for (int16_t i = 1; i <= win.controlCount && i <= cMaxControls && !hit; ++i)
            hit = HitsControl(EntryAt(i), mouseRow, mouseCol);
        if (!hit) {
            s.sMouseCaptured = -1;
            s.sPressOutside = -1;
        }
        s.sButtonWasDown = -1;
    } else if (mouseDown == 0) {
        if (s.sPressOutside != 0) {
            s.sPressOutside = 0;
            s.sMouseCaptured = 0;
        }
        s.sButtonWasDown = 0;
    }

    if (callerIndex == s.sKeyOwner || s.sReadNewKey != 0) {
        general::GetKey(s.sKey, s.sKeyCode);
        if (s.sOutputScreen != 0 && s.sKeyCode == cKeyF4) {
            ShowPage(0);
            s.sShowingOutput = -1;
            return;
        }
        s.sReadNewKey = 0;
        s.sKeyOwner = callerIndex;
    }
    keyText = s.sKey;
    keyCode = s.sKeyCode;
}

int16_t TakeKey(int16_t keyCode) {
    std::string text;
    int16_t code = 0, row = 0, col = 0, down = 0, spare = 0;
    PollEvent(text, code, row, col, down, spare, static_cast<int16_t>(1000 + keyCode));
    if (code != keyCode) return 0;
    Dialog().sReadNewKey = -1;
    return -1;
}

void SetActiveControl(int16_t control, int16_t direction) {
    // Checked first, so a bad direction is caught even in a window with no
    // candidate to scan.
    if (direction < 0 || direction > 6)
        general::FailAssertion(cModule, "SetActiveControl", "bad direction value");
    WindowState& win = TopWindow();
    const int16_t before = win.activeControl;
    // Disabled buttons and labels are stepped over. A move that finds no
    // control able to take the focus leaves the focus where it was, so the
    // call always ends.
    for (int16_t step = 0; step <= win.controlCount; ++step) {
        int16_t target = 0;
        switch (direction) {
            case 0: target = control; break;
            case 1:
                if (win.controlCount == 0) return;
                target = control < win.controlCount ? static_cast<int16_t>(control + 1) : int16_t{1};
                break;
            case 2:
                if (win.controlCount == 0) return;
                target = control > 1 ? static_cast<int16_t>(control - 1) : win.controlCount;
                break;
            default: target = SpatialTarget(control, direction); break;
        }
        win.activeControl = target;
        if (!CannotTakeFocus(EntryAt(target).type)) return;
        if (direction == 0) break;
        control = target;
    }
    win.activeControl = before;
}

void FocusControl(int16_t index) {
    if (EntryAt(index).type != cCtlLabel) SetActiveControl(index, 0);
}

int16_t ActiveControlType() {
    int16_t active = TopWindow().activeControl;
    return active == 0 ? int16_t{0} : EntryAt(active).type;
}

void PrintCaption(int16_t row, int16_t col, int16_t fore, int16_t back, int16_t hotFore, int16_t hotCol,
                  const std::string& text) {
    HideCursor();
    platform::Locate(row, col);
    SetColor(fore, back);
    // The area includes a button's shadow row, but not below the screen.
    int16_t rows = row < 25 ? int16_t{2} : int16_t{1};
    mouse::HideMouseCursorIf(row, col, rows, static_cast<int16_t>(text.size()));
    platform::PrintText(text);
    if (hotCol != 0) SetAttribute(row, hotCol, 1, 1, hotFore, back);
    mouse::ShowMouseCursor();
}

}  // namespace dialog
