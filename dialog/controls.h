// The dialog controls: the control table, registration, focus and the polled
// event loop, and the command button, list box, drop-down list box, text
// box, check box, option button and label.
#pragma once

#include <cstdint>
#include <string>

#include "general/bounded_array.h"

namespace dialog {

// ---------------------------------------------------------------- control table
constexpr int16_t cCtlCheckBox = 1;
constexpr int16_t cCtlButton = 2;
// SetActiveControl steps over this type and over labels, so a button with this type never keeps
// the focus.
constexpr int16_t cCtlButtonOff = 3;
constexpr int16_t cCtlDropDown = 4;
constexpr int16_t cCtlDropDownSearch = 5;
constexpr int16_t cCtlLabel = 6;
constexpr int16_t cCtlListBox = 7;
constexpr int16_t cCtlListBoxSearch = 8;
constexpr int16_t cCtlOptionButton = 9;
constexpr int16_t cCtlTextBox = 10;

// Control numbers run from 1 to 20, and 0 stands for no control. RegisterControl fails on a 21st
// control in one window.
constexpr int cMaxControls = 20;

// One slot of the per-window table, copied in by RegisterControl. The row and column bounds are
// inclusive screen positions; the mouse hit test and the spatial focus moves both work from them.
struct ControlEntry {
    int16_t type = 0;
    int16_t row = 0;
    int16_t col = 0;
    int16_t lastRow = 0;
    int16_t lastCol = 0;
    // Nonzero while a list box has more items than text rows. The hit test then counts column
    // lastCol as part of the control.
    int16_t scrollBar = 0;
    int16_t group = 0;
    int16_t value = 0;
};

// ---------------------------------------------------------------- records
struct CommandButton {
    int16_t row = 0;
    int16_t col = 0;
    int16_t pressed = 0;
    int16_t isDefault = 0;
    int16_t disabled = 0;
    int16_t cancel = 0;
    int16_t refresh = 0;
    struct Internal {
        int16_t index = 0;
        int16_t altKey = 0;
        char hotKey = 0;
        int16_t lastCol = 0;
        int16_t hasFocus = 0;
        int16_t showsFocus = 0;
        int16_t shownDisabled = 0;
        int16_t held = 0;
    } internal;
};

// The caller keeps this record between calls, since CpListBox holds its whole state here. A zero
// internal.index makes the next call register and draw the box anew.
struct ListBox {
    int16_t row = 0;
    int16_t col = 0;
    int16_t rows = 0;
    int16_t cols = 0;
    // Counted from 1, with 0 for no selection yet. A value changed by the caller must lie between
    // 1 and the item count, or the next call fails.
    int16_t selectedItem = 0;
    // A nonzero value replaces the list's own count. The box then leaves the item rows undrawn and
    // does no letter search.
    int16_t ownerDrawnCount = 0;
    int16_t dblClickEnter = 0;
    int16_t letterSearch = 0;
    int16_t hideSelection = 0;
    int16_t refresh = 0;
    struct Internal {
        int16_t index = 0;
        // Item shown on the first text row; the mouse and cursor rows are worked out from it.
        int16_t topItem = 0;
        int16_t textTop = 0;
        int16_t textBottom = 0;
        int16_t textLeft = 0;
        int16_t textRight = 0;
        int16_t pageRows = 0;
        int16_t textWidth = 0;
        int16_t shownItem = 0;
        // An absolute screen row, not an offset into the track.
        int16_t thumbRow = 0;
        int16_t shownCount = 0;
        int16_t clickItem = 0;
        int16_t mouseDown = 0;
        int16_t dragging = 0;
        int16_t scrollBar = 0;
        // Set by a press on the text and cleared only by the registering call. The drop-down's
        // loop reads it to close the opened list.
        int16_t itemClicked = 0;
        float repeatTime = 0;
        float clickDeadline = 0;
    } internal;
};

struct DropDownListBox {
    int16_t row = 0;
    int16_t col = 0;
    // Height of the closed row plus the opened list: with 10 rows the list box below gets 9.
    int16_t rows = 0;
    int16_t cols = 0;
    int16_t listFore = 0;
    int16_t listBack = 0;
    int16_t selectedItem = 0;
    int16_t letterSearch = 0;
    int16_t refresh = 0;
    struct Internal {
        int16_t index = 0;
        int16_t textWidth = 0;
        int16_t arrowCol = 0;
        int16_t shownItem = 0;
        // Used again for each opening. OpenList zeroes its index so that it registers in the newly
        // opened window.
        ListBox list;
        int16_t tookPress = 0;   // this drop-down took the current left-button press
    } internal;
};

struct TextBox {
    int16_t row = 0;
    int16_t col = 0;
    int16_t cols = 0;
    int16_t lostFocus = 0;
    int16_t refresh = 0;
    int16_t enterMovesOn = 0;
    struct Internal {
        int16_t index = 0;
        int16_t firstCol = 0;
        int16_t lastCol = 0;
        int16_t fieldWidth = 0;
        int16_t scrollPos = 0;
        int16_t cursorCol = 0;
        int16_t hadFocus = 0;
        int16_t held = 0;
        int16_t selectAll = 0;
    } internal;
};

struct CheckBox {
    int16_t row = 0;
    int16_t col = 0;
    int16_t value = 0;
    struct Internal {
        int16_t index = 0;
        int16_t altKey = 0;
        char hotKey = 0;
        int16_t lastCol = 0;
        int16_t shownValue = 0;
        int16_t held = 0;
    } internal;
};

struct OptionButton {
    int16_t row = 0;
    int16_t col = 0;
    int16_t group = 0;
    int16_t value = 0;
    struct Internal {
        int16_t index = 0;
        int16_t altKey = 0;
        char hotKey = 0;
        int16_t lastCol = 0;
        int16_t held = 0;
        int16_t shownValue = 0;
    } internal;
};

struct Label {
    int16_t row = 0;
    int16_t col = 0;
    struct Internal {
        int16_t index = 0;
        int16_t altKey = 0;
        char hotKey = 0;
    } internal;
};

// ---------------------------------------------------------------- shared event loop
void PollEvent(std::string& keyText, int16_t& keyCode, int16_t& mouseRow, int16_t& mouseCol,
               int16_t& mouseDown, int16_t& spare, int16_t callerIndex);
// Returns -1 and uses up the key on a match, otherwise 0, leaving the key on offer. It polls under
// the number 1000 + keyCode, which no control can have.
int16_t TakeKey(int16_t keyCode);
// Direction 0 goes to `control` itself, 1 and 2 step forward and back by number with wrapping, and
// 3 to 6 move up, down, left and right on the screen.
void SetActiveControl(int16_t control, int16_t direction);
void FocusControl(int16_t index);
int16_t ActiveControlType();
// hotCol is a screen column, not a position in the text; 0 prints no highlighted letter.
void PrintCaption(int16_t row, int16_t col, int16_t fore, int16_t back, int16_t hotFore, int16_t hotCol,
                  const std::string& text);

// Registration, common to all controls on their first call: the next
// control number of the current window, its entry, and the focus when the
// window has none and `takesFocus` is set. Returns the control number.
int16_t RegisterControl(const ControlEntry& entry, bool takesFocus);
// The control table entry of control `index` of the current window.
ControlEntry& CurrentEntry(int16_t index);

// ---------------------------------------------------------------- controls
void CpCommandButton(CommandButton& cmd, const std::string& caption);
void CpListBox(ListBox& lst, const general::TextList& list);
void CpDropDownListBox(DropDownListBox& ddl, const general::TextList& list);
void CpTextBox(TextBox& txt, std::string& text);
void CpCheckBox(CheckBox& chk, const std::string& caption);
void CpOptionButton(OptionButton& opt, const std::string& caption);
void CpLabel(Label& lbl, const std::string& caption);

}  // namespace dialog
